/*
 * Keeps a box's size and puts it into the ColliderShape that the base class starts. A size is
 * checked before it is stored, so a refused one leaves both m_size and the shape as they were.
 */
#include "platform/vehicle/BoxCollider.hpp"

#include <cmath>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"

namespace rr {

void BoxCollider::SetSize(Vec2 size) {
    // Written so that NaN fails too.
    if (!(size.x >= kMinColliderExtent && size.y >= kMinColliderExtent) || !std::isfinite(size.x) ||
        !std::isfinite(size.y)) {
        Log::Error("BoxCollider on " + GetGameObject().Name() + ": size " +
                   rr::Describe(FieldCodec<Vec2>::ToValue(size)) +
                   " must be at least 0.01 m each way; kept " +
                   rr::Describe(FieldCodec<Vec2>::ToValue(m_size)));
        return;
    }
    m_size = size;
    // Must follow the store, because Shape() reads m_size.
    Refresh();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape shape = CommonShape(ColliderShape::Kind::Box);
    shape.size = m_size;
    return shape;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Property<Vec2>(
        "size", [](const BoxCollider& c) { return c.Size(); }, [](BoxCollider& c, Vec2 v) { c.SetSize(v); });
    // Adds the fields shared with other colliders after the box's own.
    DescribeCommon(t);
}

}  // namespace rr
