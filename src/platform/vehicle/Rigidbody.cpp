/*
 * Keeps a dynamic body's damping and mass as plain fields and copies them into Box2D. The setters
 * check a value, store it with its last good copy and call ApplySettings at once; a value assigned
 * straight to a field waits for the next ApplySettings, which checks it and falls back to the last
 * good copy. Velocity and force calls go straight to what Body() returns, so without a live
 * dynamic body they read zero or do nothing, while the three settings are still stored.
 */
#include "platform/vehicle/Rigidbody.hpp"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/vehicle/PhysicsWorld.hpp"

namespace rr {
namespace {

constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
// A body without colliders turns like a 2 m x 4.5 m car: (w² + l²) / 12 per kilogram.
constexpr float kBareInertiaPerKg = (2.0f * 2.0f + 4.5f * 4.5f) / 12.0f;

std::string Number(float v) {
    return rr::Describe(FieldCodec<float>::ToValue(v));
}

// Keeps the mass's distribution that the colliders give and scales it to `mass`.
void SetBodyMass(b2Body& body, float mass) {
    b2MassData data;
    body.GetMassData(&data);
    const float oldMass = data.mass > 0.0f ? data.mass : 1.0f;
    const float centreSquared = b2Dot(data.center, data.center);
    const float centralInertia = data.I - data.mass * centreSquared;
    const float inertia =
        centralInertia > 0.0f ? centralInertia * (mass / oldMass) : mass * kBareInertiaPerKg;
    data.mass = mass;
    data.I = inertia + mass * centreSquared;
    body.SetMassData(&data);
}

}  // namespace

bool Rigidbody::IsValid(float value, float lowest, bool lowestAllowed, const char* field) const {
    // NaN fails either comparison, but infinity passes it, so isfinite has to reject that.
    if ((lowestAllowed ? value >= lowest : value > lowest) && std::isfinite(value)) return true;
    Log::Error("Rigidbody on " + GetGameObject().Name() + ": " + field + " " + Number(value) +
               " must be a number " + (lowestAllowed ? ">= " : "> ") + Number(lowest));
    return false;
}

void Rigidbody::SetDrag(float value) {
    if (!IsValid(value, 0.0f, true, "drag")) return;
    drag = m_goodDrag = value;
    if (b2Body* body = Body()) ApplySettings(*body);
}

void Rigidbody::SetAngularDrag(float value) {
    if (!IsValid(value, 0.0f, true, "angularDrag")) return;
    angularDrag = m_goodAngularDrag = value;
    if (b2Body* body = Body()) ApplySettings(*body);
}

void Rigidbody::SetMass(float value) {
    if (!IsValid(value, 0.0f, false, "mass")) return;
    mass = m_goodMass = value;
    if (b2Body* body = Body()) ApplySettings(*body);
}

// A field equal to its last good copy skips the check. A mass of -5 assigned over 1000 is logged
// and put back to 1000, so the next call finds the two equal. NaN compares unequal to everything
// and is caught as well.
void Rigidbody::ApplySettings(b2Body& body) {
    // Values written straight into the fields are checked here, once per bad write.
    if (drag != m_goodDrag) drag = IsValid(drag, 0.0f, true, "drag") ? drag : m_goodDrag;
    if (angularDrag != m_goodAngularDrag)
        angularDrag = IsValid(angularDrag, 0.0f, true, "angularDrag") ? angularDrag : m_goodAngularDrag;
    if (mass != m_goodMass) mass = IsValid(mass, 0.0f, false, "mass") ? mass : m_goodMass;
    m_goodDrag = drag;
    m_goodAngularDrag = angularDrag;
    m_goodMass = mass;

    if (body.GetLinearDamping() != drag) body.SetLinearDamping(drag);
    if (body.GetAngularDamping() != angularDrag) body.SetAngularDamping(angularDrag);
    // Box2D resets the mass whenever the shapes change, so this also runs after a change of shape.
    if (body.GetMass() != mass) SetBodyMass(body, mass);
}

b2Body* Rigidbody::Body() const {
    if (!IsActiveAndEnabled()) return nullptr;
    b2Body* body = PhysicsWorld::Instance().FindBody(GetGameObject());
    // A body that is not dynamic counts as none, so callers need no type check.
    return body && body->GetType() == b2_dynamicBody ? body : nullptr;
}

Vec2 Rigidbody::Velocity() const {
    const b2Body* body = Body();
    if (!body) return {};
    const b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody::SetVelocity(Vec2 metresPerSecond) {
    if (b2Body* body = Body()) body->SetLinearVelocity({metresPerSecond.x, metresPerSecond.y});
}

float Rigidbody::AngularVelocity() const {
    const b2Body* body = Body();
    return body ? body->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
    if (b2Body* body = Body()) body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody::AddForce(Vec2 newtons) {
    // The true wakes a sleeping body, which would otherwise ignore the force.
    if (b2Body* body = Body()) body->ApplyForceToCenter({newtons.x, newtons.y}, true);
}

// Writes by name go through the setters, so a bad value is refused before it reaches the field.
void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.Property<float>(
        "drag", [](const Rigidbody& r) { return r.drag; }, [](Rigidbody& r, float v) { r.SetDrag(v); });
    t.Property<float>(
        "angularDrag", [](const Rigidbody& r) { return r.angularDrag; },
        [](Rigidbody& r, float v) { r.SetAngularDrag(v); });
    t.Property<float>(
        "mass", [](const Rigidbody& r) { return r.mass; }, [](Rigidbody& r, float v) { r.SetMass(v); });
}

}  // namespace rr
