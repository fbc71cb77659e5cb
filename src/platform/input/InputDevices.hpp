#pragma once
// The devices behind the player's hands: the SDL handles of the open gamepads and of the
// accelerometer, the gamepads' rumble, and the tilt with its calibration.
//
// Tilt: an accelerometer opened through SDL's sensors, or SDL's accelerometer joystick (a joystick
// whose name says "accelerometer", as Android's is); the sensor wins when both report. On a device
// without an accelerometer the mouse's horizontal position stands in for it. Entering the tilt
// scheme takes the device's hold as level (Tilt.hpp), unless the player has taken a level of
// their own.
//
// The game's requests (DeviceRequests.hpp) are taken at the end of every frame (FrameEnds): a
// level asked for becomes the next reading's hold, told to the tilt-level listener, which keeps
// it; a rumble reaches every open gamepad while the settings' rumble is on.
//
// SDL need not be initialised: devices are opened only in the subsystems the window initialised
// (game controllers, joysticks, sensors).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/base/Math.hpp"
#include "platform/engine/ui/UiLayout.hpp"
#include "platform/input/base/InputSettings.hpp"
#include "platform/input/base/Tilt.hpp"

union SDL_Event;

namespace rr {

struct Rumble;

class Engine;

class InputDevices {
public:
    /// `tiltScheme`: whether the game starts in the tilt scheme.
    InputDevices(Engine& engine, const InputSettings& settings, bool tiltScheme);
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    /// Opens the game controller SDL added at `deviceIndex`; its instance id.
    std::optional<std::int32_t> OpenController(int deviceIndex);
    void CloseController(std::int32_t pad);
    /// Takes a joystick's or sensor's event of SDL; whether it was a new tilt reading.
    bool HandleSensorEvent(const SDL_Event& event);

    /// An accelerometer reading in m/s², device axes (Tilt.hpp).
    void Accelerometer(float x, float y, float z);
    /// The mouse at `position` on `screen` stands in for the tilt in the tilt scheme, while no
    /// accelerometer reports; whether it did.
    bool MouseTilt(Vec2 position, ScreenSize screen, bool tiltScheme);
    /// The tilt's steering, -1..1: the accelerometer's, else the mouse's.
    float TiltSteer() const;

    void SetPlayerTiltLevel(std::optional<float> degrees) { m_tilt.SetPlayerLevel(degrees); }
    std::optional<float> PlayerTiltLevel() const { return m_tilt.PlayerLevel(); }
    void SetTiltLevelListener(std::function<void(float degrees)> listener) {
        m_tiltLevelListener = std::move(listener);
    }
    /// Hears each rumble the settings let through, as the gamepads feel it (a phone's vibration
    /// motor is one more).
    void SetRumbleListener(std::function<void(const Rumble&)> listener) {
        m_rumbleListener = std::move(listener);
    }

    /// The end of a frame: the game's requests taken, and a change of scheme calibrating the tilt.
    void FrameEnds(bool tiltScheme);

private:
    struct Handles;  // the SDL handles: gamepads, the accelerometer

    void TakeRequests();

    Engine& m_engine;
    const InputSettings& m_settings;
    Tilt m_tilt;
    std::function<void(float)> m_tiltLevelListener;
    std::function<void(const Rumble&)> m_rumbleListener;
    std::unique_ptr<Handles> m_handles;
    std::optional<float> m_mouseTilt;
    bool m_tiltScheme = false;
};

}  // namespace rr
