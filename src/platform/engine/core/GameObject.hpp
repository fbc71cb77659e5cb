#pragma once
// A scene object: name, tag, active flag, a 2D transform relative to its parent (metres on the
// ground plane, degrees), the components it owns and the children it owns.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/EngineObject.hpp"
#include "platform/engine/base/Math.hpp"
#include "platform/engine/core/Component.hpp"

namespace rr {

class Scene;

class GameObject : public EngineObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    /// The object's own flag, as show and hide set it.
    bool ActiveSelf() const { return m_activeSelf; }
    /// Active and every parent active.
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    /// Shows or hides the object; runs OnEnable/OnDisable down the hierarchy, and ends the routines
    /// of every component that it deactivates.
    void SetActive(bool active);

    Vec2 LocalPosition() const { return m_localPosition; }
    float LocalRotation() const { return m_localRotation; }
    void SetLocalPosition(Vec2 p) {
        m_localPosition = p;
        CountTransformSet();
    }
    void SetLocalRotation(float degrees) {
        m_localRotation = degrees;
        CountTransformSet();
    }
    /// World position and rotation, through the parents' transforms.
    Vec2 Position() const;
    float Rotation() const;
    void SetPosition(Vec2 world);
    void SetRotation(float worldDegrees);
    /// Moves on whenever Position() or Rotation() may have changed: every set of this object's
    /// transform or of a parent's, even to the value it had. Equal versions of one object mean an
    /// unchanged world transform, so a reader can skip recomputing it; compare for equality only.
    std::uint64_t TransformVersion() const {
        // Every local counter only grows and parents never change, so the sum moves on exactly
        // when one of them does.
        std::uint64_t version = 0;
        for (const GameObject* o = this; o; o = o->m_parent) version += o->m_localTransformVersion;
        return version;
    }
    /// Transform sets of every object so far, in every scene and engine. While it stays the same,
    /// no Position() or Rotation() anywhere has changed.
    static std::uint64_t TransformSetCount() { return s_transformSets; }

    GameObject* Parent() const { return m_parent; }
    Scene* GetScene() const { return m_scene; }
    std::size_t ChildCount() const { return m_children.size(); }
    /// The i-th child, or nullptr when out of range.
    GameObject* Child(std::size_t i) const { return i < m_children.size() ? m_children[i].get() : nullptr; }
    /// A new active child; its components get their lifecycle as they are added.
    GameObject& CreateChild(std::string name);

    std::span<const std::unique_ptr<Component>> Components() const { return m_components; }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// The first component of type T on this object or below it, depth first in child order.
    template <class T>
    T* GetComponentInChildren() const {
        if (T* found = GetComponent<T>()) return found;
        for (const auto& child : m_children)
            if (T* found = child->GetComponentInChildren<T>()) return found;
        return nullptr;
    }
    /// The first component whose registered type is named `typeName`.
    Component* GetComponent(std::string_view typeName) const;
    template <class T>
    T& AddComponent();
    /// Adds a component built elsewhere (the scene loader, the registry's factories).
    Component& AddComponent(std::unique_ptr<Component> component, const ComponentType* type,
                            bool wantsUpdate);

    /// Delivers a trigger or collision enter to every active and enabled component.
    void SendTriggerEnter(GameObject& other);
    void SendCollisionEnter(GameObject& other);

    bool IsDestroyPending() const { return m_destroyPending; }

private:
    friend class Scene;
    friend class Engine;

    void RefreshActiveInHierarchy();
    void CountTransformSet() {
        ++m_localTransformVersion;
        ++s_transformSets;
    }
    template <class F>
    void ForEachInHierarchy(F&& f);

    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyPending = false;
    Vec2 m_localPosition;
    float m_localRotation = 0.0f;
    std::uint64_t m_localTransformVersion = 0;        // sets of m_localPosition and m_localRotation
    inline static std::uint64_t s_transformSets = 0;  // main thread only, as transforms are
    GameObject* m_parent = nullptr;                   // owns this object, or null for a root
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<std::unique_ptr<GameObject>> m_children;
};

const ComponentType* EnsureComponentType(const std::type_info& type);

template <class T>
T& GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(
        AddComponent(std::make_unique<T>(), EnsureComponentType(typeid(T)), kOverridesUpdate<T>));
}

}  // namespace rr
