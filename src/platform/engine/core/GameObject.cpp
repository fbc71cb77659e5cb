/*
 * Keeps a tree of objects whose activity and world transform follow from their parents. The
 * effective active flag is cached on each object and pushed downwards, while world position and
 * rotation are computed on demand by walking up. SetActive and AddComponent finish with
 * SyncLifecycle, so components react only once the flags and links they may read are in place.
 */
#include "platform/engine/core/GameObject.hpp"

#include "platform/engine/base/HookGuard.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/engine/core/Scene.hpp"

namespace rr {

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

GameObject::~GameObject() = default;

template <class F>
void GameObject::ForEachInHierarchy(F&& f) {
    f(*this);
    // By index: hooks may add children while we walk.
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->ForEachInHierarchy(f);
}

void GameObject::SetActive(bool active) {
    // Compares the object's own flag: under an inactive parent a change is still recorded, though
    // the effective flag stays false.
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // The whole subtree's flags settle before any component is synced, so a hook never sees a
    // half-updated hierarchy.
    RefreshActiveInHierarchy();
    ForEachInHierarchy([](GameObject& o) {
        for (std::size_t i = 0; i < o.m_components.size(); ++i) o.m_components[i]->SyncLifecycle();
    });
}

void GameObject::RefreshActiveInHierarchy() {
    // Reads the parent's cached flag, so parents must be refreshed before their children.
    m_activeInHierarchy = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
    for (auto& child : m_children) child->RefreshActiveInHierarchy();
}

Vec2 GameObject::Position() const {
    if (!m_parent) return m_localPosition;
    return m_parent->Position() + Rotated(m_localPosition, m_parent->Rotation());
}

float GameObject::Rotation() const {
    return m_parent ? m_parent->Rotation() + m_localRotation : m_localRotation;
}

void GameObject::SetPosition(Vec2 world) {
    // Undoes Position() in reverse: first remove the parent's offset, then turn back by its
    // rotation.
    SetLocalPosition(m_parent ? Rotated(world - m_parent->Position(), -m_parent->Rotation()) : world);
}

void GameObject::SetRotation(float worldDegrees) {
    // Under a parent at 30 degrees, asking for 90 stores 60. Angles are not wrapped.
    SetLocalRotation(m_parent ? worldDegrees - m_parent->Rotation() : worldDegrees);
}

GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name));
    child->m_parent = this;
    child->m_scene = m_scene;
    child->m_activeInHierarchy = m_activeInHierarchy;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (const auto& c : m_components)
        if (c->TypeName() == typeName) return c.get();
    return nullptr;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, const ComponentType* type,
                                    bool wantsUpdate) {
    // Taken before the move below, which leaves the pointer empty.
    Component& c = *component;
    c.m_gameObject = this;
    c.m_type = type;
    c.m_wantsUpdate = wantsUpdate;
    m_components.push_back(std::move(component));
    c.SyncLifecycle();
    return c;
}

void GameObject::SendTriggerEnter(GameObject& other) {
    // Activity is checked just before each call, so a component disabled by an earlier one's hook
    // is skipped.
    for (std::size_t i = 0; i < m_components.size(); ++i)
        if (Component& c = *m_components[i]; c.IsActiveAndEnabled())
            GuardHook(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
}

void GameObject::SendCollisionEnter(GameObject& other) {
    for (std::size_t i = 0; i < m_components.size(); ++i)
        if (Component& c = *m_components[i]; c.IsActiveAndEnabled())
            GuardHook(c, "OnCollisionEnter", [&] { c.OnCollisionEnter(other); });
}

const ComponentType* EnsureComponentType(const std::type_info& type) {
    return ComponentRegistry::Instance().Find(type);
}

}  // namespace rr
