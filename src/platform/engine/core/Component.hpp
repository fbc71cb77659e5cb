#pragma once
// Components carry the game's behaviour. The engine calls their hooks at fixed moments:
//
//   Awake              once, when its object is first active in hierarchy (after the whole scene
//                      was created and every field set, when the scene loads)
//   OnEnable/OnDisable when it becomes, or stops being, enabled on an object active in hierarchy
//   Start              once, at the start of the first frame in which it is active and enabled
//   Update             every frame while active and enabled, after Start; only types that
//                      override it are ever visited
//   OnTriggerEnter / OnCollisionEnter   after the physics step that produced the contact
//   OnApplicationPause(paused), OnApplicationQuit
//   OnDestroy          when destroyed (end of frame) or its scene unloads, if Awake ran
//
// Hooks may change the scene freely: activate, deactivate, destroy (deferred), request loads.

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/engine/base/EngineObject.hpp"
#include "platform/engine/core/Routine.hpp"

namespace rr {

class GameObject;
class ComponentType;

class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *m_gameObject; }
    /// The registered type, or nullptr for a type nobody registered.
    const ComponentType* Type() const { return m_type; }
    std::string_view TypeName() const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in hierarchy (and OnEnable has run).
    bool IsActiveAndEnabled() const { return m_live; }
    /// Destroy was called on it (or its object); it goes at the end of this frame.
    bool IsDestroyPending() const;

    /// Runs `routine` at once up to its first wait; it then belongs to this component. A component
    /// that is not active and enabled cannot start routines (error line, null handle).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    /// Calls the registered operation `operation` after `seconds` of game time, unless this
    /// component has been destroyed by then. Survives deactivation.
    void Invoke(std::string_view operation, float seconds);

    // Hooks, called by the engine only (public so the engine can tell which types override them).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnCollisionEnter(GameObject& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;
    friend class ComponentType;

    /// Brings OnEnable/OnDisable (and the first Awake) in line with the object's state.
    void SyncLifecycle();
    void RunUpdate() { Update(); }

    GameObject* m_gameObject = nullptr;  // the owner; outlives its components
    const ComponentType* m_type = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_live = false;  // OnEnable delivered, OnDisable not yet
    bool m_started = false;
    bool m_wantsUpdate = false;  // the type overrides Update
    bool m_destroyPending = false;
    std::int32_t m_updateIndex = -1;
    std::uint32_t m_firstRoutine = 0xFFFFFFFFu;
};

/// True when `T` declares its own Update, so the engine visits it every frame.
template <class T>
constexpr bool kOverridesUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;

/// Writes "Type on ObjectName: HOOK threw an exception: WHAT" (GuardHook's overload for a component).
void ReportHookException(const Component& component, std::string_view hook, std::string_view what) noexcept;

}  // namespace rr
