#pragma once
// A collider gives its object's body a shape. A solid collider stops other bodies and reports
// OnCollisionEnter; a trigger (`isTrigger`) is a sensor that lets bodies pass and reports
// OnTriggerEnter, to both objects, after the physics step in which they start to overlap.

#include "platform/engine/base/Math.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/vehicle/PhysicsComponent.hpp"

namespace rr {

/// A collider's shape in its object's frame: metres, the object's +y is its forward.
struct ColliderShape {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 size{1.0f, 1.0f};  ///< box: width (x) and length (y)
    float radius = 0.5f;    ///< circle
    Vec2 offset;            ///< the shape's centre from the object's origin
    bool isTrigger = false;

    bool operator==(const ColliderShape&) const = default;
};

/// Smallest box side or circle radius, in metres; Box2D cannot build thinner shapes.
inline constexpr float kMinColliderExtent = 0.01f;

class Collider : public PhysicsComponent {
public:
    Vec2 Offset() const { return m_offset; }
    /// Moves the shape's centre (metres, object frame); takes effect at once.
    void SetOffset(Vec2 offset);
    bool IsTrigger() const { return m_isTrigger; }
    /// Makes the collider a trigger volume (true) or solid (false); takes effect at once.
    void SetTrigger(bool isTrigger);

    /// The shape this collider gives the body now.
    virtual ColliderShape Shape() const = 0;

protected:
    /// Registers the fields every collider has: `offset` and `isTrigger`.
    template <class T>
    static void DescribeCommon(TypeBuilder<T>& t) {
        t.template Property<Vec2>(
            "offset", [](const T& c) { return c.Offset(); }, [](T& c, Vec2 v) { c.SetOffset(v); });
        t.template Property<bool>(
            "isTrigger", [](const T& c) { return c.IsTrigger(); }, [](T& c, bool v) { c.SetTrigger(v); });
    }
    ColliderShape CommonShape(ColliderShape::Kind kind) const;

private:
    Vec2 m_offset;
    bool m_isTrigger = false;
};

}  // namespace rr
