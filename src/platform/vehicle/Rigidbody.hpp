#pragma once
// Makes its object's body dynamic: moved by forces and contacts, its position and rotation
// written back to the object's transform after every physics step. Moving the object from code
// (a respawn) moves the body before the next step, keeping its velocity.
//
// The fields are read again before every step, so game code may simply assign them; the
// registered fields (scene files, play scripts) also apply at once.

#include "platform/engine/base/Math.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/vehicle/PhysicsComponent.hpp"

class b2Body;

namespace rr {

class Rigidbody : public PhysicsComponent {
public:
    /// Linear damping, 1/s, as Box2D applies it: each step of h seconds scales the velocity by
    /// 1 / (1 + h * drag). 0.01 rolls freely, 2.5 and 5 drag the car down, 10 stops it.
    float drag = 0.01f;
    /// Angular damping, 1/s, the same law applied to the spin.
    float angularDrag = 0.05f;
    /// Kilograms, > 0. The colliders give the shape of the mass; this gives its amount.
    float mass = 1000.0f;

    /// Sets `drag` and the body's damping now. Negative or non-finite: error line, no change.
    void SetDrag(float value);
    void SetAngularDrag(float value);
    /// Sets `mass` and the body's mass now. Not above 0 or non-finite: error line, no change.
    void SetMass(float value);

    /// World velocity in m/s; zero without a body.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 metresPerSecond);
    /// Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// A force in newtons through the centre of mass, for the next step only.
    void AddForce(Vec2 newtons);

    /// The dynamic body, or nullptr while this Rigidbody is not live. Do not keep it past the frame.
    b2Body* Body() const;

    /// Fields: `drag`, `angularDrag`, `mass`.
    static void Describe(TypeBuilder<Rigidbody>& t);

private:
    friend class PhysicsWorld;

    /// Copies the fields into `body` where they differ; bad values written straight into a
    /// field are reported once and put back.
    void ApplySettings(b2Body& body);
    bool IsValid(float value, float lowest, bool lowestAllowed, const char* field) const;

    // The last valid values, which a bad write falls back to.
    float m_goodDrag = 0.01f;
    float m_goodAngularDrag = 0.05f;
    float m_goodMass = 1000.0f;
};

}  // namespace rr
