/*
 * Turns the on-screen wheel by the change in a finger's direction between drags or, with no finger
 * on it, by easing it towards a target angle. SetWheel comes first, then Grab fixes the centre and
 * radius that later drags are measured against, and Release leaves the wheel to Settle again. The
 * angle is read from and written to the KeyShortcut itself, so without a wheel Angle reads 0 and
 * SetAngle does nothing.
 */
#include "platform/input/base/SteeringWheel.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/ui/KeyShortcut.hpp"

namespace rr {
namespace {

constexpr float kRadToDeg = 1.0f / kDegToRad;

/// `degrees` in (-180, 180].
float Wrapped(float degrees) {
    // remainder picks the nearest whole turn: 350 becomes -10 and -190 becomes 170. Half a turn
    // can come out with either sign, so -180 is folded onto 180.
    const float w = std::remainder(degrees, 360.0f);
    return w == -180.0f ? 180.0f : w;
}

}  // namespace

void SteeringWheel::SetWheel(KeyShortcut* wheel) {
    // PointerArbiter sets the wheel before each grab, so setting the same one again must not lose
    // the finger that holds it.
    if (m_wheel.Get() == wheel) return;
    m_wheel = wheel;
    m_finger.reset();
}

bool SteeringWheel::Grab(PointerId id, Vec2 position, const ScreenRect& rect) {
    if (m_finger || !m_wheel) return false;
    m_finger = id;
    m_centre = {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    m_radius = std::min(rect.width, rect.height) * 0.5f;
    // With no earlier direction, the Drag below only records where the finger is, so the wheel
    // does not jump when touched.
    m_fingerDegrees.reset();
    Drag(position);
    return true;
}

void SteeringWheel::Drag(Vec2 position) {
    if (!m_finger) return;
    const Vec2 d = position - m_centre;
    // Near the centre (or at a point that is not a number) the finger's direction says nothing;
    // it turns the wheel again from where it next reads well.
    if (!(d.Length() >= m_settings.wheelInnerShare * m_radius) || d.Length() == 0.0f) {
        m_fingerDegrees.reset();
        return;
    }
    // Screen y grows downwards, so atan2 grows clockwise, the way the wheel steers right.
    const float degrees = std::atan2(d.y, d.x) * kRadToDeg;
    if (m_fingerDegrees) {
        const float lock = m_settings.wheelMaxDegrees;
        // A finger going from 170 to -170 degrees differs by -340, which wraps to +20, so the
        // wheel keeps turning the same way. Clamping at each step means a finger that overshot
        // full lock turns the wheel back as soon as it reverses.
        SetAngle(std::clamp(Angle() + Wrapped(degrees - *m_fingerDegrees), -lock, lock));
    }
    m_fingerDegrees = degrees;
}

void SteeringWheel::Settle(float hands, float seconds) {
    if (m_finger || !m_wheel || !(seconds > 0.0f)) return;
    const float lock = m_settings.wheelMaxDegrees;
    const float target = std::clamp(std::isfinite(hands) ? hands : 0.0f, -1.0f, 1.0f) * lock;
    const float angle = Angle();
    const float gap = target - angle;
    if (gap == 0.0f) return;
    // The exponential share depends on elapsed time, not on the number of frames: at a rate of 5,
    // 0.1 s closes about 39 of 100 degrees. That share shrinks with the gap, so the minimum speed
    // carries the wheel over the last stretch.
    const float step = std::max(std::abs(gap) * (1.0f - std::exp(-m_settings.wheelReturnRate * seconds)),
                                m_settings.wheelMinDegreesPerSecond * seconds);
    SetAngle(std::abs(gap) <= step ? target : angle + std::copysign(step, gap));
}

std::optional<float> SteeringWheel::Steer() const {
    const KeyShortcut* wheel = m_wheel.Get();
    if (!wheel || !wheel->IsActiveAndEnabled() || !(m_settings.wheelMaxDegrees > 0.0f)) return std::nullopt;
    return std::clamp(wheel->Angle() / m_settings.wheelMaxDegrees, -1.0f, 1.0f);
}

float SteeringWheel::Angle() const {
    const KeyShortcut* wheel = m_wheel.Get();
    return wheel ? wheel->Angle() : 0.0f;
}

void SteeringWheel::SetAngle(float degrees) const {
    if (KeyShortcut* wheel = m_wheel.Get()) wheel->SetAngle(degrees);
}

}  // namespace rr
