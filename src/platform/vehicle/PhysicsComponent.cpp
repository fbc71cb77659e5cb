#include "platform/vehicle/PhysicsComponent.hpp"

#include "platform/vehicle/PhysicsWorld.hpp"

namespace rr {

PhysicsComponent::~PhysicsComponent() {
    // Freed without OnDestroy (a scene that never became active): only our shape goes.
    if (!m_joined) return;
    if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Forget(*this);
}

void PhysicsComponent::OnEnable() {
    if (PhysicsWorld::Instance().Join(*this)) m_joined = true;
}

void PhysicsComponent::OnDisable() {
    if (m_joined) PhysicsWorld::Instance().Refresh(GetGameObject());
}

void PhysicsComponent::OnDestroy() {
    if (!m_joined) return;
    m_joined = false;
    PhysicsWorld::Instance().Leave(*this);
}

void PhysicsComponent::Refresh() {
    if (m_joined) PhysicsWorld::Instance().Refresh(GetGameObject());
}

}  // namespace rr
