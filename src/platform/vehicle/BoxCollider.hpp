#pragma once
// A rectangle, axis-aligned with its object: a car's outline, a wall, a stop line's trigger strip.

#include "platform/vehicle/Collider.hpp"

namespace rr {

class BoxCollider : public Collider {
public:
    Vec2 Size() const { return m_size; }
    /// Width (x) and length (y) in metres, each at least kMinColliderExtent; a smaller or
    /// non-finite size writes an error line and keeps the old one.
    void SetSize(Vec2 size);

    ColliderShape Shape() const override;

    /// Fields: `size`, `offset`, `isTrigger`.
    static void Describe(TypeBuilder<BoxCollider>& t);

private:
    Vec2 m_size{1.0f, 1.0f};
};

}  // namespace rr
