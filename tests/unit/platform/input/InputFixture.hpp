#pragma once
// What the input tests share: a small scene at 1920×1080 (one pixel a canvas unit) with the
// router the window uses, fed SDL events as the window feeds them, and a recorder of what the
// scene's event lists and frames did.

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

#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/engine/core/DeviceRequests.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/SceneLoader.hpp"
#include "platform/engine/ui/KeyShortcut.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/input/InputRouter.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/VehicleInput.hpp"

namespace rr::input_test {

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
//   pedal   a trigger 200×200 left of it (460..660 × 440..640), for `throttle`, writing the
//           car's throttle while held
//   pause   a button 200×100 above (860..1060 × 190..290), for `pause`
//   wheel   a steering wheel 300×300 right of it, centred at (1460, 540)
// and the canvas "dialog", later, a full-screen shade (hidden) with a close button for `back`
// low down (860..1060 × 790..890). "car" is the player's car, its engine running.
inline constexpr const char* kScene = R"({"objects": [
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
        {"eventID": "PointerDown", "callback": [{"target": "log", "component": "InputRecorder", "method": "Note", "arg": "pedal down"},
                                                {"target": "car", "component": "CarController", "method": "SetThrottle", "arg": 1}]},
        {"eventID": "PointerUp", "callback": [{"target": "log", "component": "InputRecorder", "method": "Note", "arg": "pedal up"},
                                              {"target": "car", "component": "CarController", "method": "SetThrottle", "arg": 0}]},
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

inline constexpr ScreenSize kScreen{1920, 1080};
inline constexpr Vec2 kGo{960, 540};
inline constexpr Vec2 kPedal{560, 540};
inline constexpr Vec2 kWheelTop{1460, 410};
inline constexpr Vec2 kWheelRight{1590, 540};
inline constexpr float kGravity = 9.80665f;

inline SDL_Event Finger(Uint32 type, Vec2 at, SDL_FingerID finger = 1, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = at.x / static_cast<float>(kScreen.width);
    e.tfinger.y = at.y / static_cast<float>(kScreen.height);
    return e;
}

inline SDL_Event MouseButton(Uint32 type, Vec2 at, Uint32 which = 0) {
    SDL_Event e{};
    e.button.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    return e;
}

inline SDL_Event MouseMotion(Vec2 at) {
    SDL_Event e{};
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(at.x);
    e.motion.y = static_cast<Sint32>(at.y);
    return e;
}

/// The window losing the keyboard focus (another window in front, the app switched away).
inline SDL_Event FocusLost() {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

inline SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.key.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

inline SDL_Event PadAxisEvent(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.caxis.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

inline SDL_Event SensorEvent(float x, float y, float z) {
    SDL_Event e{};
    e.sensor.type = SDL_SENSORUPDATE;
    e.sensor.which = 42;
    e.sensor.data[0] = x;
    e.sensor.data[1] = y;
    e.sensor.data[2] = z;
    return e;
}

/// An accelerometer reading of a device turned `degrees` clockwise.
inline SDL_Event Turned(float degrees) {
    const float r = degrees * kDegToRad;
    return SensorEvent(-std::sin(r) * kGravity, std::cos(r) * kGravity, 0.0f);
}

class InputRouterTest : public ::testing::Test {
public:
    InputRouterTest() {
        ComponentRegistry::Instance().Register<InputRecorder>("InputRecorder");
        VehicleInput::SetControlType(MobileControlType::TouchScreen);  // process-wide: as a fresh run has it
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

}  // namespace rr::input_test
