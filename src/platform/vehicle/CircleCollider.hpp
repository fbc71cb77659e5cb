#pragma once
// A disc: bollards, cones, round trigger zones.

#include "platform/vehicle/Collider.hpp"

namespace rr {

class CircleCollider : public Collider {
public:
    float Radius() const { return m_radius; }
    /// Metres, at least kMinColliderExtent; a smaller or non-finite radius writes an error line
    /// and keeps the old one.
    void SetRadius(float radius);

    ColliderShape Shape() const override;

    /// Fields: `radius`, `offset`, `isTrigger`.
    static void Describe(TypeBuilder<CircleCollider>& t);

private:
    float m_radius = 0.5f;
};

}  // namespace rr
