#pragma once
// Keys and gamepads as the player's actions (KeyMap.hpp). A key, pad button, stick pushed far over
// or trigger pulled is a source; a source going down presses the topmost element carrying a
// KeyShortcut of its actions (ShortcutTargets.hpp), and its release lets go of it. Steering keys
// and the stick turn the on-screen wheel instead while it is shown. Under a full-screen ad keys do
// nothing but back, which is the ad's. F1 shows the keys (HelpShown, and the lines in the log)
// unless an element carries `help`; back hides them.
//
// The router owns the sources held and the pads' axes, and says what they ask of the car: the
// hands' steering, the throttle and the brake, analogue where a stick or trigger gives them.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/base/Ref.hpp"
#include "platform/input/base/InputSettings.hpp"
#include "platform/input/base/KeyMap.hpp"

namespace rr {

class Engine;
class GameObject;
class PointerArbiter;

class ActionRouter {
public:
    /// Works the UI of `engine`; `screen` says what covers it and which wheel is shown.
    ActionRouter(Engine& engine, const InputSettings& settings, PointerArbiter& screen);

    /// Key `keyCode` (an SDL key code) goes down or up. A key already down does nothing more.
    void Key(std::int32_t keyCode, bool down);
    /// Button `button` (SDL_GameControllerButton) of gamepad `pad` (its instance id).
    void PadButton(std::int32_t pad, int button, bool down);
    /// Axis `axis` (SDL_GameControllerAxis) of gamepad `pad`: sticks -1..1 (right and down
    /// positive), triggers 0..1. Values outside are clamped; values that are not numbers ignored.
    void PadAxis(std::int32_t pad, int axis, float value);
    /// Gamepad `pad` is known (plugged in), its axes at rest.
    void PadAdded(std::int32_t pad) { PadNamed(pad); }
    /// Gamepad `pad` is gone: everything it held lets go.
    void PadRemoved(std::int32_t pad);
    /// Every source lets go, clicking nothing (their later releases are ignored); the pads' axes
    /// read at rest.
    void ReleaseAll();

    /// The hands' steering: the keys held, else the stick pushed furthest, -1..1.
    float HandsSteer() const;
    float Throttle() const;
    float Brake() const;
    /// The keys' help (KeyHelpLines) is asked for.
    bool HelpShown() const { return m_helpShown; }

    /// The SDL key code of the key called `name` ("Escape", "Space", "Return", "Left", "A"), or nothing.
    static std::optional<std::int32_t> KeyCodeNamed(std::string_view name);
    static std::optional<int> PadButtonNamed(std::string_view name);  ///< "a", "start", "leftshoulder"...
    static std::optional<int> PadAxisNamed(std::string_view name);    ///< "leftx", "righttrigger"...

private:
    struct Source {
        enum class Kind : std::uint8_t { Key, PadButton, PadStick, PadTrigger };
        Kind kind = Kind::Key;
        std::int32_t device = 0;  ///< the pad; 0 for keys
        std::int32_t code = 0;    ///< key code, button, or axis (a stick's side: -1 or 1)
        bool operator==(const Source&) const = default;
    };
    /// A source held down, and the element its press went to.
    struct Held {
        Source source;
        ActionSet actions = 0;
        Ref<GameObject> pressed;
    };
    static constexpr std::size_t kPadAxes = 6;
    struct Pad {
        std::int32_t id = 0;
        std::array<float, kPadAxes> axes{};
    };

    void SourceDown(Source source, ActionSet actions);
    /// The source lets go; `lifted` false: it is gone rather than released, and clicks nothing.
    void SourceUp(Source source, bool lifted = true);
    bool IsHeld(Source source) const;
    /// Whether any key or button held stands for `action`.
    bool DigitalHeld(KeyAction action) const;
    void LetGo(Held& held, bool lifted);
    void ToggleHelp();
    void SyncPadSources(const Pad& pad);
    Pad& PadNamed(std::int32_t id);
    /// The furthest any pad's trigger `axis` is pulled, past its dead zone, 0..1.
    float TriggerValue(int axis) const;

    Engine& m_engine;
    const InputSettings& m_settings;
    PointerArbiter& m_screen;
    std::vector<Held> m_held;
    std::vector<Pad> m_pads;
    bool m_helpShown = false;
};

}  // namespace rr
