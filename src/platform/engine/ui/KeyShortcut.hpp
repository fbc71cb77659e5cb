#pragma once
// The player action a UI element stands for, so keys and gamepads work the scene's own buttons
// without the input code knowing the game. When a key or pad button of an action goes down,
// input presses the topmost element carrying that action, in draw order (as pointers hit
// elements: a dialog drawn over a screen wins): its Button clicks, its EventTrigger gets
// PointerDown, then PointerUp and PointerClick when the key goes up. Only elements active in
// hierarchy with an active and enabled Button or EventTrigger take an action.
//
// `steer` marks an on-screen steering wheel instead of a button: a finger drags it round and the
// steering keys and stick turn it. Input keeps the wheel's angle here, where the renderer reads it
// to draw the wheel turned.

#include "platform/engine/base/NameTable.hpp"
#include "platform/engine/core/ComponentType.hpp"

namespace rr {

enum class KeyAction {
    None,  ///< not set: the element takes no action
    Back,
    Pause,
    Engine,
    IndicatorLeft,
    IndicatorRight,
    Hazard,
    Brake,
    Throttle,
    SteerLeft,
    SteerRight,
    Steer,  ///< an on-screen steering wheel
    Help,
};

/// The actions by their names in scene files (None has no name).
inline constexpr auto kKeyActionNames = MakeNameTable<KeyAction>({
    {KeyAction::Back, "back"},
    {KeyAction::Pause, "pause"},
    {KeyAction::Engine, "engine"},
    {KeyAction::IndicatorLeft, "indicatorLeft"},
    {KeyAction::IndicatorRight, "indicatorRight"},
    {KeyAction::Hazard, "hazard"},
    {KeyAction::Brake, "brake"},
    {KeyAction::Throttle, "throttle"},
    {KeyAction::SteerLeft, "steerLeft"},
    {KeyAction::SteerRight, "steerRight"},
    {KeyAction::Steer, "steer"},
    {KeyAction::Help, "help"},
});

class KeyShortcut : public Component {
public:
    KeyAction key = KeyAction::None;

    /// For `steer`: the wheel's angle in degrees, clockwise positive, as input turns it; 0 for
    /// every other action. Scripts read it as the read-only field `angle`.
    float Angle() const { return m_angle; }
    /// For input only.
    void SetAngle(float degrees) { m_angle = degrees; }

    /// Writes an error line naming the object when no key is set.
    void Awake() override;

    /// Fields: `key`, `angle` (read only).
    static void Describe(TypeBuilder<KeyShortcut>& t);

private:
    float m_angle = 0.0f;
};

/// Actions in scene files: their names in kKeyActionNames.
template <>
struct FieldCodec<KeyAction> {
    static ReadResult Read(const Json& j, KeyAction& out, const ReadContext&);
    static FieldValue ToValue(KeyAction v);
};

}  // namespace rr
