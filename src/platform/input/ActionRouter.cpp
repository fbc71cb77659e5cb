/*
 * Turns key, button and axis events into presses of UI elements and into the steering, throttle
 * and brake values the car is driven by. Key, PadButton and PadAxis turn events into sources,
 * which SourceDown adds to `m_held` and SourceUp takes out. That list decides both which elements
 * are still pressed and which digital actions are on, so a source that pressed nothing on screen
 * still counts until it is let go. Axis values are also kept per pad, and HandsSteer, Throttle and
 * Brake work out their answers from the two when asked.
 */
#include "platform/input/ActionRouter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/input/base/ShortcutTargets.hpp"
#include "platform/input/pointer/PointerArbiter.hpp"

namespace rr {
namespace {

constexpr std::int32_t kStickLeft = -1;
constexpr std::int32_t kStickRight = 1;

/// `value` past a dead zone, rescaled so the zone's edge reads 0 and full travel 1.
float BeyondDeadZone(float value, float deadZone) {
    // The cap of 0.99 keeps the divisor below above zero whatever the setting says.
    const float zone = std::clamp(deadZone, 0.0f, 0.99f);
    const float beyond = std::abs(value) - zone;
    // With a zone of 0.2, 0.6 gives 0.4 / 0.8 = 0.5 and -0.6 gives -0.5; 0.15 gives 0. Starting
    // from 0 at the zone's edge avoids a jump as the stick leaves it.
    return beyond > 0.0f ? std::copysign(beyond / (1.0f - zone), value) : 0.0f;
}

bool IsSteering(ActionSet actions) {
    return Has(actions, KeyAction::SteerLeft) || Has(actions, KeyAction::SteerRight);
}

bool IsTrigger(int axis) {
    return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

}  // namespace

ActionRouter::ActionRouter(Engine& engine, const InputSettings& settings, PointerArbiter& screen)
    : m_engine(engine), m_settings(settings), m_screen(screen) {}

// --- keys and pads --------------------------------------------------------------------------------

void ActionRouter::Key(std::int32_t keyCode, bool down) {
    const Source source{Source::Kind::Key, 0, keyCode};
    if (down)
        SourceDown(source, KeyActions(keyCode));
    else
        SourceUp(source);
}

std::optional<std::int32_t> ActionRouter::KeyCodeNamed(std::string_view name) {
    // SDL wants a null-terminated string, which a string_view does not promise, hence the copy.
    const SDL_Keycode code = SDL_GetKeyFromName(std::string(name).c_str());
    if (code == SDLK_UNKNOWN) return std::nullopt;
    return code;
}

void ActionRouter::PadButton(std::int32_t pad, int button, bool down) {
    PadNamed(pad);
    const Source source{Source::Kind::PadButton, pad, button};
    if (down)
        SourceDown(source, PadButtonActions(button));
    else
        SourceUp(source);
}

void ActionRouter::PadAxis(std::int32_t pad, int axis, float value) {
    // The range check guards the index into `axes`. NaN has to be stopped here because std::clamp
    // would hand it through and it would stay stored as the axis value.
    if (axis < 0 || static_cast<std::size_t>(axis) >= kPadAxes || !std::isfinite(value)) return;
    Pad& p = PadNamed(pad);
    p.axes[static_cast<std::size_t>(axis)] = std::clamp(value, IsTrigger(axis) ? 0.0f : -1.0f, 1.0f);
    SyncPadSources(p);
}

void ActionRouter::PadRemoved(std::int32_t pad) {
    std::vector<Source> held;
    // Keys carry device 0, which can also be a pad's instance id, so the kind is tested as well.
    // The sources are copied out first because SourceUp erases from `m_held`.
    for (const Held& h : m_held)
        if (h.source.kind != Source::Kind::Key && h.source.device == pad) held.push_back(h.source);
    for (const Source& s : held) SourceUp(s, false);
    std::erase_if(m_pads, [&](const Pad& p) { return p.id == pad; });
}

std::optional<int> ActionRouter::PadButtonNamed(std::string_view name) {
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(std::string(name).c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
    return static_cast<int>(button);
}

std::optional<int> ActionRouter::PadAxisNamed(std::string_view name) {
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(std::string(name).c_str());
    if (axis == SDL_CONTROLLER_AXIS_INVALID) return std::nullopt;
    return static_cast<int>(axis);
}

// Adds the pad, axes at rest, when the id is new, so a button or axis event works without PadAdded
// before it. The reference lasts only until `m_pads` next grows or shrinks.
ActionRouter::Pad& ActionRouter::PadNamed(std::int32_t id) {
    for (Pad& p : m_pads)
        if (p.id == id) return p;
    return m_pads.emplace_back(Pad{id, {}});
}

void ActionRouter::SyncPadSources(const Pad& pad) {
    // The stick far over and a trigger pulled press the on-screen controls a key would; their
    // analogue values reach the vehicle directly (HandsSteer, Throttle, Brake).
    const std::int32_t id = pad.id;
    const float x = pad.axes[SDL_CONTROLLER_AXIS_LEFTX];
    const float press = m_settings.stickPressShare;
    const bool throttle =
        BeyondDeadZone(pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT], m_settings.triggerDeadZone) > 0;
    const bool brake =
        BeyondDeadZone(pad.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT], m_settings.triggerDeadZone) > 0;
    // Acts only on a change between held and not held, so a stream of axis events makes one press
    // and one release. A press that SourceDown turned away, as under an ad, is not in `m_held` and
    // is tried again at the next axis event.
    const auto hold = [this](Source source, bool held, KeyAction action) {
        if (held && !IsHeld(source)) SourceDown(source, ActionBit(action));
        if (!held && IsHeld(source)) SourceUp(source);
    };
    // With a press share of 0.7, x = -0.8 holds the left side down and x = -0.5 lets it go, though
    // -0.5 may still steer through HandsSteer.
    hold({Source::Kind::PadStick, id, kStickLeft}, x <= -press, KeyAction::SteerLeft);
    hold({Source::Kind::PadStick, id, kStickRight}, x >= press, KeyAction::SteerRight);
    hold({Source::Kind::PadTrigger, id, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}, throttle, KeyAction::Throttle);
    hold({Source::Kind::PadTrigger, id, SDL_CONTROLLER_AXIS_TRIGGERLEFT}, brake, KeyAction::Brake);
}

// --- what sources press ---------------------------------------------------------------------------

void ActionRouter::SourceDown(Source source, ActionSet actions) {
    // Sources without an action are never recorded, so their release finds nothing to do.
    if (actions == 0 || IsHeld(source)) return;
    // Presses used up here or by closing the help return before `m_held` is touched; the matching
    // release is then ignored and cannot click something underneath.
    if (m_screen.AdCovers()) {
        if (Has(actions, KeyAction::Back)) m_screen.BackOnAd();
        return;
    }
    if (m_helpShown && Has(actions, KeyAction::Back)) {
        m_helpShown = false;
        return;
    }
    // Recorded before an element is looked for, because DigitalHeld must see the source even when
    // nothing on screen takes the press.
    m_held.push_back({source, actions, {}});
    // While the wheel is shown, steering turns it rather than pressing anything.
    GameObject* element = IsSteering(actions) && m_screen.ShownWheel(true)
                              ? nullptr
                              : TopmostShortcutElement(m_engine, actions);
    if (element) {
        // Two keys may share one element: the first presses it, the second only joins. The new
        // entry has no element yet, so it does not count itself here.
        const bool pressedAlready = std::any_of(m_held.begin(), m_held.end(),
                                                [&](const Held& h) { return h.pressed.Get() == element; });
        m_held.back().pressed = element;
        if (!pressedAlready) PressElement(*element);
    } else if (Has(actions, KeyAction::Help)) {
        ToggleHelp();
    }
}

void ActionRouter::SourceUp(Source source, bool lifted) {
    const auto it =
        std::find_if(m_held.begin(), m_held.end(), [&](const Held& h) { return h.source == source; });
    if (it == m_held.end()) return;
    // Copied and erased before LetGo, which searches `m_held` for other sources on the same
    // element and must not find this one.
    Held held = *it;
    m_held.erase(it);
    LetGo(held, lifted);
}

void ActionRouter::LetGo(Held& held, bool lifted) {
    GameObject* element = held.pressed.Get();
    held.pressed.Reset();
    if (!element) return;
    // The element stays pressed until its last source lets go, and that last one decides between a
    // release and a cancel.
    const bool stillPressed =
        std::any_of(m_held.begin(), m_held.end(), [&](const Held& h) { return h.pressed.Get() == element; });
    if (stillPressed) return;
    if (lifted)
        ReleaseElement(*element);
    else
        CancelElement(*element);
}

void ActionRouter::ReleaseAll() {
    // Taking one entry off the back at a time keeps no iterator across the call into the element.
    // When two entries share an element, the first finds it still pressed and the second cancels
    // it.
    while (!m_held.empty()) {
        Held held = m_held.back();
        m_held.pop_back();
        LetGo(held, false);
    }
    for (Pad& p : m_pads) p.axes = {};
}

bool ActionRouter::IsHeld(Source source) const {
    return std::any_of(m_held.begin(), m_held.end(), [&](const Held& h) { return h.source == source; });
}

// Sticks and triggers are left out although they are in `m_held` too; otherwise a trigger pulled
// halfway would read as a full 1.
bool ActionRouter::DigitalHeld(KeyAction action) const {
    return std::any_of(m_held.begin(), m_held.end(), [&](const Held& h) {
        return (h.source.kind == Source::Kind::Key || h.source.kind == Source::Kind::PadButton) &&
               Has(h.actions, action);
    });
}

void ActionRouter::ToggleHelp() {
    m_helpShown = !m_helpShown;
    if (!m_helpShown) return;
    for (std::string_view line : KeyHelpLines()) Log::Info(line);
}

// --- what they ask of the car ---------------------------------------------------------------------

float ActionRouter::HandsSteer() const {
    // Left and right held together cancel to 0, and the stick then has its say.
    const float keys = (DigitalHeld(KeyAction::SteerRight) ? 1.0f : 0.0f) -
                       (DigitalHeld(KeyAction::SteerLeft) ? 1.0f : 0.0f);
    if (keys != 0.0f) return keys;
    float stick = 0.0f;
    for (const Pad& p : m_pads) {
        const float x = BeyondDeadZone(p.axes[SDL_CONTROLLER_AXIS_LEFTX], m_settings.stickDeadZone);
        // Compared by size, so -0.8 on one pad beats 0.5 on another; between equals the pad listed
        // first wins.
        if (std::abs(x) > std::abs(stick)) stick = x;
    }
    return stick;
}

float ActionRouter::Throttle() const {
    return std::max(DigitalHeld(KeyAction::Throttle) ? 1.0f : 0.0f,
                    TriggerValue(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
}

float ActionRouter::Brake() const {
    return std::max(DigitalHeld(KeyAction::Brake) ? 1.0f : 0.0f,
                    TriggerValue(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
}

// Starts from 0, so with no pads known the trigger reads as not pulled.
float ActionRouter::TriggerValue(int axis) const {
    float most = 0.0f;
    for (const Pad& p : m_pads)
        most = std::max(most,
                        BeyondDeadZone(p.axes[static_cast<std::size_t>(axis)], m_settings.triggerDeadZone));
    return most;
}

}  // namespace rr
