/*
 * Sends each input event to the part that handles it, pointers, keys and pads, or devices, and
 * then hands the car the combined result. Handle sorts SDL's events into the router's own methods,
 * which look for a new cover where needed, pass the input on and finish with Drive. Drive reads
 * the parts' current values afresh, so it does not matter which of them changed. OnFrameEnd runs
 * the same steps once a frame, for changes that came without an event.
 */
#include "platform/input/InputRouter.hpp"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/core/Engine.hpp"

namespace rr {
namespace {

constexpr float kAxisTravel = 32767.0f;

}  // namespace

// `m_actions` and `m_devices` keep references to `m_settings`, and `m_actions` one to
// `m_pointers`, so those must be built first. Starting from the engine's present time makes the
// first frame's length count from here and not from the clock's zero.
InputRouter::InputRouter(Engine& engine, InputSettings settings)
    : m_engine(engine),
      m_settings(settings),
      m_pointers(engine, m_settings),
      m_actions(engine, m_settings, m_pointers),
      m_devices(engine, m_settings, DirectDriving::TiltScheme()),
      m_lastFrameEnd(engine.Clock().realTime) {
    m_frameEndHook = engine.AddFrameEndHook([this] { OnFrameEnd(); });
}

InputRouter::~InputRouter() {
    // The hook captures `this`; left in place, the engine would call into a destroyed router at
    // the next frame end. The engine must therefore outlive the router.
    m_engine.RemoveFrameEndHook(m_frameEndHook);
}

// --- SDL's events ---------------------------------------------------------------------------------

void InputRouter::Handle(const SDL_Event& event, ScreenSize screen) {
    // Comes first because handling the event may need the size, as the mouse tilt does through
    // GetScreenSize.
    SetScreenSize(screen);
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandlePointerEvent(event);
            break;
        case SDL_KEYDOWN:
            // Held keys repeat; shortcuts with Ctrl, Alt or the system key belong to the window.
            if (event.key.repeat || (event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) break;
            Key(event.key.keysym.sym, true);
            break;
        case SDL_KEYUP:
            // Not filtered by modifiers as the press is: a key pressed alone and released with
            // Ctrl down must still let go. The release of a press that was skipped finds nothing
            // held.
            Key(event.key.keysym.sym, false);
            break;
        case SDL_WINDOWEVENT:
            // Losing focus cancels what keys and pads still hold, so their elements are not
            // clicked. Leaving the window ends the hover only while no button is down, so a drag
            // can go on outside.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                ReleaseAll();
            else if (event.window.event == SDL_WINDOWEVENT_LEAVE && !IsPointerDown(kMousePointer))
                PointerMove(kMousePointer, PointerArbiter::kNowhere);  // the hover ends
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            ReleaseAll();
            break;
        default:
            HandleDeviceEvent(event);
            break;
    }
}

void InputRouter::HandlePointerEvent(const SDL_Event& event) {
    // Buttons and fingers reach the pointers directly and need the cover check here; mouse motion
    // gets its check inside PointerMove.
    if (event.type != SDL_MOUSEMOTION) {
        CheckCovered();
        m_pointers.HandleSdl(event);
        Drive();
        return;
    }
    const std::optional<Vec2> at = m_pointers.MouseAt(event.motion);
    if (!at) return;
    // One motion can both steer as tilt and move the pointer, so the pointer is moved whether or
    // not the tilt took it.
    if (m_devices.MouseTilt(*at, GetScreenSize(), DirectDriving::TiltScheme())) Drive();
    PointerMove(kMousePointer, *at);
}

void InputRouter::HandleDeviceEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Only a controller that really opened becomes a known pad.
            if (const auto id = m_devices.OpenController(event.cdevice.which)) m_actions.PadAdded(*id);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            PadRemoved(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            PadButton(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's axis runs from -32768 to 32767, so the far left comes to -1.00003 and is
            // clamped to -1.
            PadAxis(event.caxis.which, event.caxis.axis,
                    std::clamp(static_cast<float>(event.caxis.value) / kAxisTravel, -1.0f, 1.0f));
            break;
        default:
            if (m_devices.HandleSensorEvent(event)) Drive();
            break;
    }
}

// --- what the parts are handed --------------------------------------------------------------------

void InputRouter::ReleaseAll() {
    m_pointers.ReleaseAll();
    m_actions.ReleaseAll();
    // Tells the car at once that the hands are off. The tilt is not released and goes on steering.
    Drive();
}

void InputRouter::PointerDown(PointerId id, Vec2 position) {
    CheckCovered();
    m_pointers.Down(id, position);
    Drive();
}

void InputRouter::PointerMove(PointerId id, Vec2 position) {
    CheckCovered();
    m_pointers.Move(id, position);
    Drive();
}

void InputRouter::PointerUp(PointerId id, Vec2 position) {
    CheckCovered();
    m_pointers.Up(id, position);
    Drive();
}

void InputRouter::Key(std::int32_t keyCode, bool down) {
    if (down) CheckCovered();
    m_actions.Key(keyCode, down);
    Drive();
}

void InputRouter::PadButton(std::int32_t pad, int button, bool down) {
    if (down) CheckCovered();
    m_actions.PadButton(pad, button, down);
    Drive();
}

void InputRouter::PadAxis(std::int32_t pad, int axis, float value) {
    CheckCovered();
    m_actions.PadAxis(pad, axis, value);
    Drive();
}

void InputRouter::PadRemoved(std::int32_t pad) {
    // Both calls ignore an id they do not know, so a second removal does no harm.
    m_actions.PadRemoved(pad);
    m_devices.CloseController(pad);
    Drive();
}

void InputRouter::Accelerometer(float x, float y, float z) {
    m_devices.Accelerometer(x, y, z);
    Drive();
}

// --- the frame --------------------------------------------------------------------------------------

void InputRouter::CheckCovered() {
    // The release is complete, Drive included, before the caller passes on the event that found
    // the cover.
    if (m_pointers.NewlyCovered()) ReleaseAll();
}

// Hands, wheel and tilt are handed over separately; choosing between them is left to `m_driving`.
void InputRouter::Drive() {
    m_driving.Drive({.hands = m_actions.HandsSteer(),
                     .wheel = m_pointers.WheelSteer(),
                     .tilt = m_devices.TiltSteer(),
                     .throttle = m_actions.Throttle(),
                     .brake = m_actions.Brake()});
}

void InputRouter::OnFrameEnd() {
    const double now = m_engine.Clock().realTime;
    // Subtracted as doubles and narrowed afterwards: at 100000 seconds a float moves in steps of
    // about 0.008 s, half a frame at 60 per second.
    const auto seconds = static_cast<float>(now - m_lastFrameEnd);
    m_lastFrameEnd = now;
    // Catches a cover that appeared without any input. The steps after it come before Drive so
    // that a new calibration and the settled wheel already count in this frame.
    CheckCovered();
    m_pointers.ReleaseLate();
    m_devices.FrameEnds(DirectDriving::TiltScheme());
    m_pointers.SettleWheel(m_actions.HandsSteer(), seconds);
    Drive();
}

}  // namespace rr
