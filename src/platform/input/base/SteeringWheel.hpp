#pragma once
// The on-screen steering wheel (the element carrying KeyShortcut `steer`): a finger that goes down
// on it holds it and turns it by the angle it travels round the wheel's centre, up to full lock
// (InputSettings::wheelMaxDegrees) either way; the wheel steers angle / full lock. While no finger
// holds it, it moves to where the steering keys or stick hold it, and back to the centre when
// they let go too: smoothly, in real time, so it also returns while the game is paused.
//
// The angle lives on the wheel's KeyShortcut (the renderer draws it turned by that), so a scene
// load starts a fresh wheel at the centre.

#include <optional>

#include "platform/engine/base/Math.hpp"
#include "platform/engine/base/Ref.hpp"
#include "platform/engine/ui/UiLayout.hpp"
#include "platform/input/base/InputSettings.hpp"
#include "platform/input/base/PointerRouter.hpp"

namespace rr {

class KeyShortcut;

class SteeringWheel {
public:
    explicit SteeringWheel(const InputSettings& settings) : m_settings(settings) {}

    /// The wheel to work; another than before lets go of the finger.
    void SetWheel(KeyShortcut* wheel);
    KeyShortcut* Wheel() const { return m_wheel.Get(); }

    /// Finger `id` goes down at `position` on the wheel, drawn at `rect`: it holds the wheel
    /// unless another finger does. Returns whether it took the finger.
    bool Grab(PointerId id, Vec2 position, const ScreenRect& rect);
    /// The holding finger moved to `position`: the wheel turns as far round as the finger went.
    void Drag(Vec2 position);
    /// The holding finger lets go.
    void Release() { m_finger.reset(); }
    bool IsHeldBy(PointerId id) const { return m_finger == id; }
    bool IsHeld() const { return m_finger.has_value(); }

    /// Unless a finger holds it, moves the wheel towards `hands` (-1..1 of full lock, 0: the
    /// centre) over `seconds` of real time.
    void Settle(float hands, float seconds);
    /// The steering of a wheel that is active in hierarchy, -1..1; nothing otherwise.
    std::optional<float> Steer() const;

private:
    void SetAngle(float degrees) const;
    float Angle() const;

    const InputSettings& m_settings;
    Ref<KeyShortcut> m_wheel;
    std::optional<PointerId> m_finger;
    Vec2 m_centre;
    float m_radius = 0.0f;
    /// The finger's direction from the centre at its last readable position, degrees clockwise.
    std::optional<float> m_fingerDegrees;
};

}  // namespace rr
