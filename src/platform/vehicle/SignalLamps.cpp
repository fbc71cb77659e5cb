/*
 * Turns the red lamp's own flag into the signal's aspect and places the stop line from the
 * object's pose.
 */
#include "platform/vehicle/SignalLamps.hpp"

#include <cmath>

#include "platform/engine/core/GameObject.hpp"

namespace rr {

SignalLamps::Aspect SignalLamps::Shown(bool reached) const {
    if (!reached) return Aspect::Red;
    const GameObject* lamp = red.Get();
    // Once reached, an unset lamp counts as off and gives green.
    return lamp && lamp->ActiveSelf() ? Aspect::Red : Aspect::Green;
}

Vec2 SignalLamps::StopLineCentre() const {
    const GameObject& object = GetGameObject();
    const float ahead = std::isfinite(stopLine) ? stopLine : 0.0f;
    // At (3, 10) with rotation 0, a stopLine of 8 gives (3, 18).
    return object.Position() + Rotated({0.0f, ahead}, object.Rotation());
}

void SignalLamps::Describe(TypeBuilder<SignalLamps>& t) {
    t.Field("red", &SignalLamps::red);
    t.Field("stopLine", &SignalLamps::stopLine);
}

}  // namespace rr
