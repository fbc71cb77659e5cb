// The devices behind the hands: tilt in the tilt scheme, from the sensor, an accelerometer joystick
// or the mouse, and the player's own level taken on request; a gamepad plugged in and pulled out
// with its trigger held, and rumbling on a hit.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "InputFixture.hpp"

namespace rr::input_test {
namespace {

// --- tilt -------------------------------------------------------------------------------------

TEST_F(InputRouterTest, TiltSteersInTheTiltSchemeAndTheKeysOverrideIt) {
    // With the wheel hidden, steering can come only from tilt or the keys, and the A key below
    // acts at once, without frames to turn a wheel.
    Object("wheel").SetActive(false);
    Send(Turned(0));
    Send(Turned(16));
    EXPECT_EQ(Car().Steer(), 0.0f) << "not in the tilt scheme";

    VehicleInput::SetControlType(MobileControlType::Gyro);
    engine.RunFrame();  // entering the scheme: the next reading is level
    // This reading becomes the level, so the 36 degrees that follow count as 16 past it, which is
    // half steer.
    Send(Turned(20));
    Send(Turned(36));
    EXPECT_NEAR(Car().Steer(), 0.5f, 1e-4f);
    // NaN would spread through any arithmetic into the steering, so the last good reading has to
    // stand.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Send(SensorEvent(nan, kGravity, 0));
    EXPECT_NEAR(Car().Steer(), 0.5f, 1e-4f) << "a reading that is not a number changes nothing";
    Send(KeyEvent(SDL_KEYDOWN, SDLK_a));
    EXPECT_EQ(Car().Steer(), -1.0f);
    // No new reading is sent here: the last tilt must have been kept while the key overrode it.
    Send(KeyEvent(SDL_KEYUP, SDLK_a));
    EXPECT_NEAR(Car().Steer(), 0.5f, 1e-4f);
}

TEST_F(InputRouterTest, WithoutAnAccelerometerTheMouseStandsInForTilt) {
    Object("wheel").SetActive(false);
    Send(MouseMotion({1440, 300}));
    EXPECT_EQ(Car().Steer(), 0.0f) << "not in the tilt scheme";
    VehicleInput::SetControlType(MobileControlType::Gyro);
    // The mouse is measured from the middle of the screen and needs no level: (1440 - 960) / 960
    // is 0.5, and 480 gives -0.5.
    Send(MouseMotion({1440, 300}));
    EXPECT_NEAR(Car().Steer(), 0.5f, 1e-5f);
    Send(MouseMotion({480, 300}));
    EXPECT_NEAR(Car().Steer(), -0.5f, 1e-5f);
}

TEST_F(InputRouterTest, AnAccelerometerJoystickStandsInForTheSensor) {
    Object("wheel").SetActive(false);
    // The dummy driver lets SDL run on a machine without a display.
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // The type stays zero, meaning unknown, so the device does not present itself as a gamepad as
    // the pads further down do.
    desc.naxes = 3;
    desc.name = "Test Accelerometer";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);  // ours, to move its axes
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    const auto pump = [&] {
        // Values set on a virtual joystick turn into events only when SDL updates its joysticks;
        // the loop then hands them to the router.
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) Send(e);
    };
    // In units of gravity, x to the left: a device turned by `degrees` clockwise.
    const auto turn = [&](float degrees) {
        // The sign of x is opposite to that in `Turned`. For 16 degrees the axes become 9032 and
        // 31498; this rounding is why the checks below allow a wider error than those for the
        // sensor.
        const float r = degrees * kDegToRad;
        SDL_JoystickSetVirtualAxis(joystick, 0, static_cast<Sint16>(std::lround(std::sin(r) * 32767)));
        SDL_JoystickSetVirtualAxis(joystick, 1, static_cast<Sint16>(std::lround(std::cos(r) * 32767)));
        pump();
    };
    pump();  // the joystick's arrival
    VehicleInput::SetControlType(MobileControlType::Gyro);
    engine.RunFrame();
    // The first reading after entering the scheme is the level, here upright.
    turn(0);
    turn(16);
    EXPECT_NEAR(Car().Steer(), 0.5f, 2e-3f);
    // Once the sensor reports, the joystick's copy of the same readings counts no more.
    Send(Turned(16));
    // Had this reading counted, the car would now steer the other way.
    turn(-40);
    EXPECT_NEAR(Car().Steer(), 0.5f, 2e-3f);

    // The router goes first, while SDL is still running, so that whatever it holds of SDL's is
    // released before the joystick is closed and detached.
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
    // A request outlives the frame that takes it: it stays pending until a reading arrives to
    // serve as the level.
    DeviceRequests::Of(engine).RequestTiltLevel();
    engine.RunFrame();  // taken at the frame's end
    EXPECT_TRUE(DeviceRequests::Of(engine).TiltLevelPending()) << "no reading yet";
    // This reading becomes the level and is told to the listener. At -74 degrees the device is
    // then 16 past it, again half steer.
    Send(Turned(-90));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0], -90.0f, 1e-3f);
    EXPECT_FALSE(DeviceRequests::Of(engine).TiltLevelPending());
    Send(Turned(-74));
    EXPECT_NEAR(Car().Steer(), 0.5f, 1e-4f);

    // Were the next reading taken as level on coming back, -74 would steer 0 instead of 0.5. The
    // listener hears nothing new either, as no level was asked for.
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
    // About half of the trigger's 32767. The first tenth counts as rest and the remainder is
    // stretched to the full range, giving about 0.444, although the pedal's own callback sets the
    // throttle to 1.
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
    // The type, with full sets of axes and buttons, makes SDL treat the virtual joystick as a game
    // controller.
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
    // SDL finds a joystick by instance id only while it is open. The test never opens it, so a
    // result here proves that the router did.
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
    // Only "pedal up" is counted, which leaves open whether a click is noted as well.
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
        // SDL hands this pointer back to the rumble callback, so the object must stay at its
        // address while attached; hence the deleted copies.
        desc.userdata = this;
        // Without captures the lambda converts to the C function pointer SDL expects. Returning 0
        // reports success.
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<RumblePad*>(self)->felt.push_back({low, high});
            return 0;
        };
        device = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~RumblePad() {
        // Skipped when attaching failed, as the index is then negative.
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
        // The inner scope detaches the pad before the router is destroyed and SDL shuts down.
        RumblePad pad;
        ASSERT_GE(pad.device, 0) << SDL_GetError();
        SDL_Event e;
        SDL_GameControllerUpdate();
        while (SDL_PollEvent(&e)) Send(e);  // plugged in: the router opens it
        // Two hits in one frame make one rumble: the stronger wins, and its strength of 1 drives
        // both motors at 65535.
        DeviceRequests::Of(engine).RequestRumble({0.4f, 0.15f});
        DeviceRequests::Of(engine).RequestRumble({1.0f, 0.4f});
        engine.RunFrame();
        EXPECT_EQ(pad.felt, (std::vector<RumblePad::Felt>{{65535, 65535}})) << "the strongest of the frame";

        // Switched off with the pad already open, so the setting has to be consulted for each
        // request and not just when a pad is plugged in.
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
    // No request was made since the last frame, so the listener must stay quiet.
    engine.RunFrame();
    EXPECT_EQ(felt.size(), 1u) << "felt once";

    // The setting silences the listener as well as the pads.
    input->Settings().rumble = false;
    DeviceRequests::Of(engine).RequestRumble({1.0f, 0.4f});
    engine.RunFrame();
    EXPECT_EQ(felt.size(), 1u) << "rumble off";
}

}  // namespace
}  // namespace rr::input_test
