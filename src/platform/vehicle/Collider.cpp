/*
 * Holds what all colliders share; setters store first, then Refresh compares Shape with the built
 * one and replaces a fixture that differs.
 */
#include "platform/vehicle/Collider.hpp"

#include <cmath>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"

namespace rr {

void Collider::SetOffset(Vec2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        Log::Error(std::string(TypeName()) + " on " + GetGameObject().Name() +
                   ": offset must be finite; kept " + rr::Describe(FieldCodec<Vec2>::ToValue(m_offset)));
        return;
    }
    m_offset = offset;
    Refresh();
}

void Collider::SetTrigger(bool isTrigger) {
    m_isTrigger = isTrigger;
    Refresh();
}

ColliderShape Collider::CommonShape(ColliderShape::Kind kind) const {
    // Size and radius keep their defaults (1 by 1 m, 0.5 m) until the caller sets its own.
    ColliderShape shape;
    shape.kind = kind;
    shape.offset = m_offset;
    shape.isTrigger = m_isTrigger;
    return shape;
}

}  // namespace rr
