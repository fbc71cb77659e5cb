#pragma once
// Base of the components that make up an object's physics body: its Rigidbody and its colliders.
// All of them on one object share one Box2D body, kept by the PhysicsWorld:
//
//   a live Rigidbody on the object    the body is dynamic (moved by forces, written back to the
//                                     object's transform after each step)
//   colliders only                    the body is static (walls, kerbs, trigger volumes)
//   none of them live                 the body is disabled: no motion, no contacts
//
// Colliders on a child object make a body of their own; they do not join a parent's Rigidbody.
// Such a static body follows its object's transform at each step, but static bodies neither push
// nor meet each other: put a car's colliders on the object that has its Rigidbody.

#include "platform/engine/core/Component.hpp"

namespace rr {

class PhysicsComponent : public Component {
public:
    ~PhysicsComponent() override;

    /// Joins the object's body (creating it, and the scene's world, when it is the first).
    void OnEnable() override;
    /// Leaves the body as it is but without this component's part: a collider's shape goes, a
    /// Rigidbody's going makes the body static; the last one disables the body.
    void OnDisable() override;
    /// The body goes with the last physics component of its object.
    void OnDestroy() override;

protected:
    /// Brings the body in line after a setting of this component changed (a shape, a flag).
    void Refresh();

private:
    bool m_joined = false;  // a member of a body (which may since have gone with its scene)
};

}  // namespace rr
