#pragma once
// The player's hands: what the window hears from the mouse, the fingers, the keyboard, gamepads
// and the accelerometer, routed into the scene the same way in every control scheme, without
// knowing the game's components. The router is the door the window calls; the work is its parts':
//   PointerArbiter (pointer/)  the mouse and fingers as pointers; ad over banner over wheel over UI
//   ActionRouter               keys and pad buttons as actions pressing the scene's shortcuts
//   DirectDriving (driving/)   throttle, brake and steering written to the player's car
//   InputDevices               the SDL handles, rumble, the tilt and its calibration, requests
// Each owns its own state and none calls the router; the router hands every event to the part it
// is for, then has the car driven from what the parts hold now.
//
// When. The window hands every SDL event it pumps to Handle before it runs the engine's frame,
// so what an event does acts in that frame's Update; events act at once, in the order they come.
// The router also works at the end of every engine frame (a frame-end hook): quick taps on held
// controls are released, the on-screen wheel moves in real time, an ad that has come on screen
// makes everything held let go, and the inputs it drives directly reach a vehicle whose engine
// has just started.
//
// Driving directly. Throttle (keys, right trigger), brake (keys, left trigger) and steering (keys
// and stick; the wheel while it is shown; the tilt, or the mouse's horizontal position on a
// device without an accelerometer, in the tilt scheme while no key or stick steers) go straight
// to the active player vehicle while it is driven (DirectDriving.hpp). Where an on-screen control
// exists its element is pressed too, before the direct value, which then holds.
//
// Losing the window's focus or going to the background lets go of everything held, as does an
// ad coming on screen; a gamepad unplugged lets go of what it held.
//
// The router must not outlive its engine.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/engine/base/Math.hpp"
#include "platform/engine/ui/UiLayout.hpp"
#include "platform/input/ActionRouter.hpp"
#include "platform/input/InputDevices.hpp"
#include "platform/input/base/InputSettings.hpp"
#include "platform/input/base/PointerRouter.hpp"
#include "platform/input/driving/DirectDriving.hpp"
#include "platform/input/pointer/PointerArbiter.hpp"

union SDL_Event;

namespace rr {

class Engine;

class InputRouter {
public:
    /// The mouse's pointer id.
    static constexpr PointerId kMousePointer = PointerArbiter::kMousePointer;

    explicit InputRouter(Engine& engine, InputSettings settings = {});
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    /// Routes one SDL event; `screen` is the window's drawable size in pixels, which the UI is
    /// laid out for. Not from inside a handler it runs.
    void Handle(const SDL_Event& event, ScreenSize screen);
    void SetScreenSize(ScreenSize screen) { m_pointers.SetScreenSize(screen); }
    ScreenSize GetScreenSize() const { return m_pointers.GetScreenSize(); }
    /// Everything held lets go: pointers as if lifted over nothing, keys and pad buttons
    /// released (their later releases are ignored), the wheel let go.
    void ReleaseAll();

    // --- pointers, as Handle makes them of the mouse and fingers (PointerArbiter.hpp) --------
    void PointerDown(PointerId id, Vec2 position);
    void PointerMove(PointerId id, Vec2 position);
    void PointerUp(PointerId id, Vec2 position);
    bool IsPointerDown(PointerId id) const { return m_pointers.IsDown(id); }

    // --- keys and pads, as Handle makes them of SDL's events (ActionRouter.hpp) --------------
    void Key(std::int32_t keyCode, bool down);
    void PadButton(std::int32_t pad, int button, bool down);
    void PadAxis(std::int32_t pad, int axis, float value);
    void PadRemoved(std::int32_t pad);
    static std::optional<std::int32_t> KeyCodeNamed(std::string_view name) {
        return ActionRouter::KeyCodeNamed(name);
    }
    static std::optional<int> PadButtonNamed(std::string_view name) {
        return ActionRouter::PadButtonNamed(name);
    }
    static std::optional<int> PadAxisNamed(std::string_view name) { return ActionRouter::PadAxisNamed(name); }

    // --- tilt (InputDevices.hpp) ---------------------------------------------------------------
    void Accelerometer(float x, float y, float z);
    void SetPlayerTiltLevel(std::optional<float> degrees) { m_devices.SetPlayerTiltLevel(degrees); }
    std::optional<float> PlayerTiltLevel() const { return m_devices.PlayerTiltLevel(); }
    /// Hears each level the player asked for, once a reading has become it.
    void SetTiltLevelListener(std::function<void(float degrees)> listener) {
        m_devices.SetTiltLevelListener(std::move(listener));
    }
    /// Hears each rumble the settings let through, as the gamepads feel it (a phone's vibration
    /// motor is one more).
    void SetRumbleListener(std::function<void(const Rumble&)> listener) {
        m_devices.SetRumbleListener(std::move(listener));
    }

    // --- what the window shows -----------------------------------------------------------------
    /// The keys' help (KeyHelpLines) is asked for.
    bool HelpShown() const { return m_actions.HelpShown(); }
    InputSettings& Settings() { return m_settings; }

private:
    void HandlePointerEvent(const SDL_Event& event);
    void HandleDeviceEvent(const SDL_Event& event);
    /// Lets go of everything when an ad has just come on screen.
    void CheckCovered();
    /// What the parts hold now reaches the player's car.
    void Drive();
    void OnFrameEnd();

    Engine& m_engine;
    InputSettings m_settings;  // before the parts, which read it
    PointerArbiter m_pointers;
    ActionRouter m_actions;
    InputDevices m_devices;
    DirectDriving m_driving;
    double m_lastFrameEnd = 0.0;
    int m_frameEndHook = 0;
};

}  // namespace rr
