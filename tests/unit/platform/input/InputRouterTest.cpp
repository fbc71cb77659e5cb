// The input router on a small scene at 1920×1080 (one pixel a canvas unit), fed SDL events as the
// window feeds them: keys press the topmost element of their action; fingers that leave the
// window; mouse events SDL makes of touches; the wheel held by a finger and turned by the keys;
// tilt in the tilt scheme, from the sensor, an accelerometer joystick or the mouse, and the
// player's own level taken on request; a gamepad plugged in and pulled out with its trigger held,
// and rumbling on a hit; and events through SDL's real queue acting in the frame that follows, a
// thousand of them at once.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/DeviceRequests.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/KeyShortcut.hpp"
#include "platform/engine/SceneLoader.hpp"
#include "platform/engine/UiComponents.hpp"
#include "platform/input/InputRouter.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/VehicleInput.hpp"

namespace rr {
namespace {

using Entries = std::vector<std::string>;

/// Writes what the scene's event lists tell it, and each of its own frames, into one list.
class InputRecorder : public Component {
public:
    static inline Entries entries;
    void Note(const std::string& what) { entries.push_back(what); }
    void Update() override { entries.push_back("update " + std::to_string(++m_frames)); }
    static void Describe(TypeBuilder<InputRecorder>& t) { t.Op("Note", &InputRecorder::Note); }

private:
    int m_frames = 0;
};

// The canvas "ui" holds, in draw order:
//   go      a button 200×100 at the centre (860..1060 × 490..590), for `engine`
//   pedal   a trigger 200×200 left of it (460..660 × 440..640), for `throttle`
//   pause   a button 200×100 above (860..1060 × 190..290), for `pause`
//   wheel   a steering wheel 300×300 right of it, centred at (1460, 540)
// and the canvas "dialog", later, a full-screen shade (hidden) with a close button for `back`
// low down (860..1060 × 790..890). "car" is the player's car, its engine running.
constexpr const char* kScene = R"({"objects": [
  {"id": "log", "name": "Log", "components": [{"type": "InputRecorder"}]},
  {"id": "car", "name": "Car", "components": [
    {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [2, 4]}, {"type": "CarController", "isPlayer": true}]},
  {"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"id": "go", "name": "Go", "components": [
      {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "log", "component": "InputRecorder", "method": "Note", "arg": "go click"}]},
      {"type": "KeyShortcut", "key": "engine"}]},
    {"id": "pedal", "name": "Pedal", "components": [
      {"type": "RectTransform", "position": [-400, 0], "sizeDelta": [200, 200]}, {"type": "Image"},
      {"type": "EventTrigger", "triggers": [
        {"eventID": "PointerDown", "callback": [{"target": "log", "component": "InputRecorder", "method": "Note", "arg": "pedal down"}]},
        {"eventID": "PointerUp", "callback": [{"target": "log", "component": "InputRecorder", "method": "Note", "arg": "pedal up"}]},
        {"eventID": "PointerClick", "callback": [{"target": "log", "component": "InputRecorder", "method": "Note", "arg": "pedal click"}]},
        {"eventID": "PointerExit", "callback": [{"target": "log", "component": "InputRecorder", "method": "Note", "arg": "pedal exit"}]}]},
      {"type": "KeyShortcut", "key": "throttle"}]},
    {"id": "pause", "name": "Pause", "components": [
      {"type": "RectTransform", "position": [0, 300], "sizeDelta": [200, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "log", "component": "InputRecorder", "method": "Note", "arg": "pause click"}]},
      {"type": "KeyShortcut", "key": "pause"}]},
    {"id": "wheel", "name": "Wheel", "components": [
      {"type": "RectTransform", "position": [500, 0], "sizeDelta": [300, 300]}, {"type": "Image"},
      {"type": "KeyShortcut", "key": "steer"}]}
  ]},
  {"id": "dialog", "name": "Dialog", "components": [{"type": "Canvas"}], "children": [
    {"id": "shade", "name": "Shade", "active": false, "components": [
      {"type": "RectTransform", "sizeDelta": [1920, 1080]}, {"type": "Image"}], "children": [
      {"id": "close", "name": "Close", "components": [
        {"type": "RectTransform", "position": [0, -300], "sizeDelta": [200, 100]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "log", "component": "InputRecorder", "method": "Note", "arg": "close click"}]},
        {"type": "KeyShortcut", "key": "back"}]}]}]}
]})";

constexpr ScreenSize kScreen{1920, 1080};
constexpr Vec2 kGo{960, 540};
constexpr Vec2 kPedal{560, 540};
constexpr Vec2 kWheelTop{1460, 410};
constexpr Vec2 kWheelRight{1590, 540};
constexpr float kGravity = 9.80665f;

SDL_Event Finger(Uint32 type, Vec2 at, SDL_FingerID finger = 1, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = at.x / static_cast<float>(kScreen.width);
    e.tfinger.y = at.y / static_cast<float>(kScreen.height);
    return e;
}

SDL_Event MouseButton(Uint32 type, Vec2 at, Uint32 which = 0) {
    SDL_Event e{};
    e.button.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    return e;
}

SDL_Event MouseMotion(Vec2 at) {
    SDL_Event e{};
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(at.x);
    e.motion.y = static_cast<Sint32>(at.y);
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.key.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event PadAxisEvent(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.caxis.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event SensorEvent(float x, float y, float z) {
    SDL_Event e{};
    e.sensor.type = SDL_SENSORUPDATE;
    e.sensor.which = 42;
    e.sensor.data[0] = x;
    e.sensor.data[1] = y;
    e.sensor.data[2] = z;
    return e;
}

/// An accelerometer reading of a device turned `degrees` clockwise.
SDL_Event Turned(float degrees) {
    const float r = degrees * kDegToRad;
    return SensorEvent(-std::sin(r) * kGravity, std::cos(r) * kGravity, 0.0f);
}

class InputRouterTest : public ::testing::Test {
public:
    InputRouterTest() {
        ComponentRegistry::Instance().Register<InputRecorder>("InputRecorder");
        SceneLoadResult loaded = SceneLoader(".").LoadText(kScene, "input.json", "Input", -1);
        if (!loaded) throw std::runtime_error(loaded.Error());
        engine.SetActiveScene(loaded.Take());
        InputRecorder::entries.clear();
        input.emplace(engine);
    }

    GameObject& Object(std::string_view id) {
        GameObject* o = engine.ActiveScene()->FindById(id);
        if (!o) throw std::runtime_error("no object " + std::string(id));
        return *o;
    }
    CarController& Car() { return *Object("car").GetComponent<CarController>(); }
    float WheelAngle() { return Object("wheel").GetComponent<KeyShortcut>()->Angle(); }
    void Send(const SDL_Event& e) { input->Handle(e, kScreen); }
    void Tap(SDL_Keycode key) {
        Send(KeyEvent(SDL_KEYDOWN, key));
        Send(KeyEvent(SDL_KEYUP, key));
    }
    /// What was noted, without the recorder's own frames.
    static Entries Notes() {
        Entries notes;
        for (const std::string& e : InputRecorder::entries)
            if (e.rfind("update ", 0) != 0) notes.push_back(e);
        return notes;
    }

    Engine engine;
    std::optional<InputRouter> input;
};

// --- keys press the topmost element of their action ------------------------------------------

struct KeyCase {
    const char* name;
    void (*arrange)(InputRouterTest&);
    std::vector<SDL_Event> events;
    Entries notes;
};
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class InputKeyTest : public InputRouterTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(InputKeyTest, PressesTheTopmostElementOfItsAction) {
    const KeyCase& c = GetParam();
    if (c.arrange) c.arrange(*this);
    for (const SDL_Event& e : c.events) Send(e);
    EXPECT_EQ(Notes(), c.notes);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, InputKeyTest,
    ::testing::Values(
        KeyCase{"AButtonClicksOnKeyDown", nullptr, {KeyEvent(SDL_KEYDOWN, SDLK_RETURN)}, {"go click"}},
        KeyCase{"HeldKeysRepeatNothing",
                nullptr,
                {KeyEvent(SDL_KEYDOWN, SDLK_RETURN), KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, 1),
                 KeyEvent(SDL_KEYDOWN, SDLK_RETURN), KeyEvent(SDL_KEYUP, SDLK_RETURN)},
                {"go click"}},
        KeyCase{"ATriggerIsHeldUntilTheKeyLetsGo",
                nullptr,
                {KeyEvent(SDL_KEYDOWN, SDLK_UP), KeyEvent(SDL_KEYUP, SDLK_UP)},
                {"pedal down", "pedal up", "pedal click"}},
        KeyCase{"TwoKeysOfOneActionPressItOnce",
                nullptr,
                {KeyEvent(SDL_KEYDOWN, SDLK_UP), KeyEvent(SDL_KEYDOWN, SDLK_w), KeyEvent(SDL_KEYUP, SDLK_UP),
                 KeyEvent(SDL_KEYUP, SDLK_w)},
                {"pedal down", "pedal up", "pedal click"}},
        KeyCase{"EscapeWithNothingToGoBackFromPauses",
                nullptr,
                {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)},
                {"pause click"}},
        KeyCase{"EscapeClosesTheDialogOnTopFirst",
                [](InputRouterTest& f) { f.Object("shade").SetActive(true); },
                {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)},
                {"close click"}},
        KeyCase{"PausePausesUnderTheDialogToo",
                [](InputRouterTest& f) { f.Object("shade").SetActive(true); },
                {KeyEvent(SDL_KEYDOWN, SDLK_p)},
                {"pause click"}},
        KeyCase{"AHiddenElementTakesNoKey",
                [](InputRouterTest& f) { f.Object("go").SetActive(false); },
                {KeyEvent(SDL_KEYDOWN, SDLK_RETURN)},
                {}},
        KeyCase{"ADisabledShortcutTakesNoKey",
                [](InputRouterTest& f) { f.Object("go").GetComponent<KeyShortcut>()->SetEnabled(false); },
                {KeyEvent(SDL_KEYDOWN, SDLK_RETURN)},
                {}},
        KeyCase{
            "AKeyWithControlBelongsToTheWindow",
            nullptr,
            {KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LCTRL), KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_RALT)},
            {}},
        KeyCase{"AKeyTheGameDoesNotUse", nullptr, {KeyEvent(SDL_KEYDOWN, SDLK_z)}, {}}),
    [](const ::testing::TestParamInfo<KeyCase>& run) { return std::string(run.param.name); });

TEST_F(InputRouterTest, TheKeysDriveTheCarAsWellAsPressingThePedal) {
    Send(KeyEvent(SDL_KEYDOWN, SDLK_UP));
    EXPECT_EQ(Car().Throttle(), 1.0f);
    Send(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
    EXPECT_EQ(Car().Brake(), 1.0f);
    Send(KeyEvent(SDL_KEYUP, SDLK_UP));
    Send(KeyEvent(SDL_KEYUP, SDLK_SPACE));
    EXPECT_EQ(Car().Throttle(), 0.0f);
    EXPECT_EQ(Car().Brake(), 0.0f);
}

// --- pointers ---------------------------------------------------------------------------------

TEST_F(InputRouterTest, AFingerThatLeavesTheWindowKeepsWhatItPressedAndClicksNothing) {
    Send(Finger(SDL_FINGERDOWN, kPedal));
    // A thousand moves in one frame, the last ones off the window's left edge.
    for (int i = 0; i < 1000; ++i)
        Send(Finger(SDL_FINGERMOTION, {kPedal.x - static_cast<float>(i), kPedal.y}));
    Send(Finger(SDL_FINGERUP, {-300, kPedal.y}));
    EXPECT_EQ(Notes(), (Entries{"pedal down", "pedal exit", "pedal up"}));

    Send(Finger(SDL_FINGERDOWN, kGo, 2));
    Send(Finger(SDL_FINGERMOTION, {kGo.x, 1500}, 2));
    Send(Finger(SDL_FINGERUP, {kGo.x, 1500}, 2));
    EXPECT_EQ(Notes(), (Entries{"pedal down", "pedal exit", "pedal up"})) << "released outside: no click";
}

TEST_F(InputRouterTest, TouchesCountOnceWhateverSdlMakesOfThem) {
    // Mouse events SDL makes from touches, and finger events it makes from the mouse.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, kGo, SDL_TOUCH_MOUSEID));
    Send(MouseButton(SDL_MOUSEBUTTONUP, kGo, SDL_TOUCH_MOUSEID));
    Send(Finger(SDL_FINGERDOWN, kGo, 0, SDL_MOUSE_TOUCHID));
    Send(Finger(SDL_FINGERUP, kGo, 0, SDL_MOUSE_TOUCHID));
    EXPECT_EQ(Notes(), Entries{});

    Send(Finger(SDL_FINGERDOWN, kGo));
    Send(Finger(SDL_FINGERUP, kGo));
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, kGo));
    Send(MouseButton(SDL_MOUSEBUTTONUP, kGo));
    EXPECT_EQ(Notes(), (Entries{"go click", "go click"}));
}

TEST_F(InputRouterTest, FingersOfOneTouchDeviceAreEachTheirOwn) {
    Send(Finger(SDL_FINGERDOWN, kPedal, 1));
    Send(Finger(SDL_FINGERDOWN, kGo, 2));
    Send(Finger(SDL_FINGERUP, kGo, 2));
    Send(Finger(SDL_FINGERUP, kPedal, 1));
    EXPECT_EQ(Notes(), (Entries{"pedal down", "go click", "pedal up", "pedal click", "pedal exit"}));
}

// --- the wheel --------------------------------------------------------------------------------

TEST_F(InputRouterTest, AFingerTurnsTheWheelAndItTurnsBackWhenLetGo) {
    Send(Finger(SDL_FINGERDOWN, kWheelTop));
    Send(Finger(SDL_FINGERMOTION, kWheelRight));
    EXPECT_NEAR(WheelAngle(), 90.0f, 1e-3f);
    EXPECT_NEAR(Car().Steer(), 0.2f, 1e-5f);
    engine.RunFrames(30);
    EXPECT_NEAR(WheelAngle(), 90.0f, 1e-3f) << "held, it stays";
    Send(Finger(SDL_FINGERUP, kWheelRight));
    engine.RunFrames(6);
    EXPECT_GT(WheelAngle(), 0.0f);
    EXPECT_LT(WheelAngle(), 90.0f);
    engine.RunFrames(54);
    EXPECT_EQ(WheelAngle(), 0.0f);
    EXPECT_EQ(Car().Steer(), 0.0f);
    EXPECT_EQ(Notes(), Entries{}) << "nothing else hears the wheel's finger";
}

TEST_F(InputRouterTest, TheArrowsTurnTheWheel) {
    Send(KeyEvent(SDL_KEYDOWN, SDLK_LEFT));
    engine.RunFrames(60);
    EXPECT_EQ(WheelAngle(), -450.0f);
    EXPECT_EQ(Car().Steer(), -1.0f);
    Send(KeyEvent(SDL_KEYUP, SDLK_LEFT));
    engine.RunFrames(60);
    EXPECT_EQ(Car().Steer(), 0.0f);
}

// --- tilt -------------------------------------------------------------------------------------

TEST_F(InputRouterTest, TiltSteersInTheTiltSchemeAndTheKeysOverrideIt) {
    Object("wheel").SetActive(false);
    Send(Turned(0));
    Send(Turned(16));
    EXPECT_EQ(Car().Steer(), 0.0f) << "not in the tilt scheme";

    VehicleInput::SetControlType(MobileControlType::Gyro);
    engine.RunFrame();  // entering the scheme: the next reading is level
    Send(Turned(20));
    Send(Turned(36));
    EXPECT_NEAR(Car().Steer(), 0.5f, 1e-4f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Send(SensorEvent(nan, kGravity, 0));
    EXPECT_NEAR(Car().Steer(), 0.5f, 1e-4f) << "a reading that is not a number changes nothing";
    Send(KeyEvent(SDL_KEYDOWN, SDLK_a));
    EXPECT_EQ(Car().Steer(), -1.0f);
    Send(KeyEvent(SDL_KEYUP, SDLK_a));
    EXPECT_NEAR(Car().Steer(), 0.5f, 1e-4f);
}

TEST_F(InputRouterTest, WithoutAnAccelerometerTheMouseStandsInForTilt) {
    Object("wheel").SetActive(false);
    Send(MouseMotion({1440, 300}));
    EXPECT_EQ(Car().Steer(), 0.0f) << "not in the tilt scheme";
    VehicleInput::SetControlType(MobileControlType::Gyro);
    Send(MouseMotion({1440, 300}));
    EXPECT_NEAR(Car().Steer(), 0.5f, 1e-5f);
    Send(MouseMotion({480, 300}));
    EXPECT_NEAR(Car().Steer(), -0.5f, 1e-5f);
}

TEST_F(InputRouterTest, AnAccelerometerJoystickStandsInForTheSensor) {
    Object("wheel").SetActive(false);
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.naxes = 3;
    desc.name = "Test Accelerometer";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);  // ours, to move its axes
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    const auto pump = [&] {
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) Send(e);
    };
    // In units of gravity, x to the left: a device turned by `degrees` clockwise.
    const auto turn = [&](float degrees) {
        const float r = degrees * kDegToRad;
        SDL_JoystickSetVirtualAxis(joystick, 0, static_cast<Sint16>(std::lround(std::sin(r) * 32767)));
        SDL_JoystickSetVirtualAxis(joystick, 1, static_cast<Sint16>(std::lround(std::cos(r) * 32767)));
        pump();
    };
    pump();  // the joystick's arrival
    VehicleInput::SetControlType(MobileControlType::Gyro);
    engine.RunFrame();
    turn(0);
    turn(16);
    EXPECT_NEAR(Car().Steer(), 0.5f, 2e-3f);
    // Once the sensor reports, the joystick's copy of the same readings counts no more.
    Send(Turned(16));
    turn(-40);
    EXPECT_NEAR(Car().Steer(), 0.5f, 2e-3f);

    input.reset();
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    SDL_Quit();
}

TEST_F(InputRouterTest, ALevelAskedForIsTheNextReadingsHoldToldToTheListenerAndKept) {
    Object("wheel").SetActive(false);
    std::vector<float> heard;
    input->SetTiltLevelListener([&](float degrees) { heard.push_back(degrees); });
    VehicleInput::SetControlType(MobileControlType::Gyro);
    engine.RunFrame();
    Send(Turned(0));
    DeviceRequests::Of(engine).RequestTiltLevel();
    engine.RunFrame();  // taken at the frame's end
    EXPECT_TRUE(DeviceRequests::Of(engine).TiltLevelPending()) << "no reading yet";
    Send(Turned(-90));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0], -90.0f, 1e-3f);
    EXPECT_FALSE(DeviceRequests::Of(engine).TiltLevelPending());
    Send(Turned(-74));
    EXPECT_NEAR(Car().Steer(), 0.5f, 1e-4f);

    VehicleInput::SetControlType(MobileControlType::TouchScreen);
    engine.RunFrame();
    VehicleInput::SetControlType(MobileControlType::Gyro);
    engine.RunFrame();  // entering the scheme again keeps the player's level
    Send(Turned(-74));
    EXPECT_NEAR(Car().Steer(), 0.5f, 1e-4f);
    EXPECT_EQ(heard.size(), 1u);
}

// --- gamepads ---------------------------------------------------------------------------------

TEST_F(InputRouterTest, AGamepadPulledOutLetsGoOfItsTrigger) {
    Send(PadAxisEvent(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384));
    EXPECT_EQ(Notes(), Entries{"pedal down"});
    EXPECT_NEAR(Car().Throttle(), (0.5f - 0.1f) / 0.9f, 1e-3f) << "as far as it is pulled";
    SDL_Event removed{};
    removed.cdevice.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 3;
    Send(removed);
    EXPECT_EQ(Notes(), (Entries{"pedal down", "pedal up"})) << "let go, not clicked";
    EXPECT_EQ(Car().Throttle(), 0.0f);
}

TEST_F(InputRouterTest, AGamepadPluggedInWorksTheSceneAndPulledOutLetsGo) {
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    const auto pump = [&] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) Send(e);
    };
    pump();  // plugged in: the router opens it
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(pad, nullptr) << "the router did not open the gamepad";
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    pump();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pump();
    EXPECT_EQ(Notes(), (Entries{"go click", "pedal down"}));
    EXPECT_EQ(Car().Throttle(), 1.0f);
    // SDL may report the trigger at rest before the pad goes; either way the pedal is let go once.
    SDL_JoystickDetachVirtual(device);
    pump();
    const Entries notes = Notes();
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "pedal up"), 1);
    EXPECT_EQ(Car().Throttle(), 0.0f);
    input.reset();
    SDL_Quit();
}

/// A virtual gamepad SDL opens as a game controller; it records the rumbles it is asked for.
class RumblePad {
public:
    RumblePad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test Rumble Pad";
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<RumblePad*>(self)->felt.push_back({low, high});
            return 0;
        };
        device = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~RumblePad() {
        if (device >= 0) SDL_JoystickDetachVirtual(device);
    }
    RumblePad(const RumblePad&) = delete;
    RumblePad& operator=(const RumblePad&) = delete;

    struct Felt {
        Uint16 low, high;
        bool operator==(const Felt&) const = default;
    };
    std::vector<Felt> felt;
    int device = -1;
};

TEST_F(InputRouterTest, AHitRumblesTheOpenGamepadsWhileRumbleIsOn) {
    DeviceRequests::Of(engine).RequestRumble({1.0f, 0.3f});
    engine.RunFrame();
    EXPECT_FALSE(DeviceRequests::Of(engine).TakeRumble()) << "taken, with no pad to feel it";

    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    {
        RumblePad pad;
        ASSERT_GE(pad.device, 0) << SDL_GetError();
        SDL_Event e;
        SDL_GameControllerUpdate();
        while (SDL_PollEvent(&e)) Send(e);  // plugged in: the router opens it
        DeviceRequests::Of(engine).RequestRumble({0.4f, 0.15f});
        DeviceRequests::Of(engine).RequestRumble({1.0f, 0.4f});
        engine.RunFrame();
        EXPECT_EQ(pad.felt, (std::vector<RumblePad::Felt>{{65535, 65535}})) << "the strongest of the frame";

        input->Settings().rumble = false;
        DeviceRequests::Of(engine).RequestRumble({1.0f, 0.4f});
        engine.RunFrame();
        EXPECT_EQ(pad.felt.size(), 1u) << "rumble off";
    }
    input.reset();
    SDL_Quit();
}

TEST_F(InputRouterTest, TheRumbleListenerFeelsWhatTheSettingsLetThrough) {
    std::vector<float> felt;
    input->SetRumbleListener([&felt](const Rumble& rumble) { felt.push_back(rumble.strength); });
    DeviceRequests::Of(engine).RequestRumble({0.4f, 0.15f});
    DeviceRequests::Of(engine).RequestRumble({1.0f, 0.4f});
    engine.RunFrame();
    EXPECT_EQ(felt, std::vector<float>{1.0f}) << "the strongest of the frame, with no gamepad";
    engine.RunFrame();
    EXPECT_EQ(felt.size(), 1u) << "felt once";

    input->Settings().rumble = false;
    DeviceRequests::Of(engine).RequestRumble({1.0f, 0.4f});
    engine.RunFrame();
    EXPECT_EQ(felt.size(), 1u) << "rumble off";
}

TEST_F(InputRouterTest, LosingTheFocusLetsGoOfEverything) {
    Send(KeyEvent(SDL_KEYDOWN, SDLK_UP));
    Send(Finger(SDL_FINGERDOWN, kWheelTop));
    Send(Finger(SDL_FINGERMOTION, kWheelRight));
    SDL_Event focus{};
    focus.window.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    EXPECT_EQ(Notes(), (Entries{"pedal down", "pedal up"}));
    EXPECT_EQ(Car().Throttle(), 0.0f);
    Send(KeyEvent(SDL_KEYUP, SDLK_UP));
    EXPECT_EQ(Notes(), (Entries{"pedal down", "pedal up"})) << "the late release is of nothing";
    engine.RunFrames(60);
    EXPECT_EQ(WheelAngle(), 0.0f) << "the wheel was let go";
}

// --- SDL's own queue --------------------------------------------------------------------------

TEST_F(InputRouterTest, EventsPumpedFromSdlsQueueActInTheFrameThatFollows) {
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event events[] = {KeyEvent(SDL_KEYDOWN, SDLK_RETURN), KeyEvent(SDL_KEYUP, SDLK_RETURN),
                          Finger(SDL_FINGERDOWN, kPedal), Finger(SDL_FINGERUP, kPedal)};
    for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Send(e);
    SDL_Quit();
    engine.RunFrame();
    EXPECT_EQ(InputRecorder::entries,
              (Entries{"go click", "pedal down", "pedal up", "pedal click", "pedal exit", "update 1"}));
}

TEST_F(InputRouterTest, AThousandEventsInOneFrameAllActAndTheGameGoesOn) {
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Two fingers drumming on the pedal and the button while the keys and a pad's trigger work.
    for (int i = 0; i < 125; ++i) {
        SDL_Event burst[] = {Finger(SDL_FINGERDOWN, kPedal, 1), Finger(SDL_FINGERDOWN, kGo, 2),
                             Finger(SDL_FINGERUP, kGo, 2),      Finger(SDL_FINGERUP, kPedal, 1),
                             KeyEvent(SDL_KEYDOWN, SDLK_LEFT),  KeyEvent(SDL_KEYUP, SDLK_LEFT),
                             PadAxisEvent(5, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767),
                             PadAxisEvent(5, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0)};
        for (SDL_Event& e : burst) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    int taken = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        Send(e);
        ++taken;
    }
    SDL_Quit();
    engine.RunFrame();
    EXPECT_EQ(taken, 1000);
    const Entries notes = Notes();
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "go click"), 125);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "pedal click"), 125);
    EXPECT_EQ(Car().Brake(), 0.0f);
    EXPECT_EQ(Car().Steer(), 0.0f);
    EXPECT_EQ(InputRecorder::entries.back(), "update 1");
}

}  // namespace
}  // namespace rr
