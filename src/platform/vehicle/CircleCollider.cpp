/*
 * Gives a body a round shape: SetRadius stores an accepted radius before Refresh, because Refresh
 * reads it back through Shape to rebuild the fixture.
 */
#include "platform/vehicle/CircleCollider.hpp"

#include <cmath>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"

namespace rr {

void CircleCollider::SetRadius(float radius) {
    // The negated test also catches NaN, which fails every comparison; isfinite is there for
    // infinity.
    if (!(radius >= kMinColliderExtent) || !std::isfinite(radius)) {
        Log::Error("CircleCollider on " + GetGameObject().Name() + ": radius " +
                   rr::Describe(FieldCodec<float>::ToValue(radius)) + " must be at least 0.01 m; kept " +
                   rr::Describe(FieldCodec<float>::ToValue(m_radius)));
        return;
    }
    m_radius = radius;
    Refresh();
}

ColliderShape CircleCollider::Shape() const {
    ColliderShape shape = CommonShape(ColliderShape::Kind::Circle);
    shape.radius = m_radius;
    return shape;
}

void CircleCollider::Describe(TypeBuilder<CircleCollider>& t) {
    // Written through SetRadius, so a described value meets the same check.
    t.Property<float>(
        "radius", [](const CircleCollider& c) { return c.Radius(); },
        [](CircleCollider& c, float v) { c.SetRadius(v); });
    DescribeCommon(t);
}

}  // namespace rr
