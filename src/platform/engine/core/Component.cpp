/*
 * Keeps a component's hooks in step with its enabled flag and its object's active state.
 * SyncLifecycle compares the wanted state with m_live and runs the hooks for the difference, so
 * repeating it without a change calls none. Routines start only on a live component, and a delayed
 * call is looked up by name in the component's type before the engine schedules it.
 */
#include "platform/engine/core/Component.hpp"

#include <string>

#include "platform/engine/base/HookGuard.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"

namespace rr {

std::string_view Component::TypeName() const { return m_type ? std::string_view(m_type->Name()) : "Component"; }

bool Component::IsDestroyPending() const {
    if (m_destroyPending) return true;
    // A component goes with its object, and an object with its parents, so a pending ancestor
    // counts too.
    for (const GameObject* o = m_gameObject; o; o = o->Parent())
        if (o->IsDestroyPending()) return true;
    return false;
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    SyncLifecycle();
}

void Component::SyncLifecycle() {
    GameObject& object = *m_gameObject;
    const Scene* scene = object.GetScene();
    Engine* engine = Engine::TryCurrent();
    // m_enabled keeps its new value even when this returns early, for a later sync to act on.
    if (!scene || scene->IsLoading() || !engine) return;

    if (!object.ActiveInHierarchy()) {
        if (m_live) {
            // Changed before the hook runs, so a hook that comes back here through SetEnabled sees
            // the new state and is not called twice.
            m_live = false;
            engine->RemoveFromUpdate(*this);
            GuardHook(*this, "OnDisable", [this] { OnDisable(); });
        }
        // Outside the m_live test, so routines of an already disabled component stop too. The
        // disabling branch at the end has no such call: turning off m_enabled alone does not stop
        // them here.
        engine->Routines().StopAll(*this);
        return;
    }
    if (!m_awoken) {
        // Set first, so Awake runs once even if it throws or re-enters. It does not wait for
        // m_enabled, only for an active object.
        m_awoken = true;
        GuardHook(*this, "Awake", [this] { Awake(); });
    }
    const bool wantLive = m_enabled && object.ActiveInHierarchy();  // Awake may have changed either
    if (wantLive && !m_live) {
        m_live = true;
        GuardHook(*this, "OnEnable", [this] { OnEnable(); });
        if (m_live) {  // OnEnable may disable it again
            // The first enabling queues Start; a later one, once started, goes straight back to
            // the update list.
            if (!m_started)
                engine->QueueStart(*this);
            else if (m_wantsUpdate)
                engine->AddToUpdate(*this);
        }
    } else if (!wantLive && m_live) {
        m_live = false;
        engine->RemoveFromUpdate(*this);
        GuardHook(*this, "OnDisable", [this] { OnDisable(); });
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!m_live) {
        Log::Error(std::string(TypeName()) + " on " + m_gameObject->Name() +
                   ": a routine cannot start while the component is inactive");
        return {};
    }
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { Engine::Current().Routines().Stop(handle); }

void Component::StopAllCoroutines() { Engine::Current().Routines().StopAll(*this); }

void Component::Invoke(std::string_view operation, float seconds) {
    const OperationInfo* op = m_type ? m_type->FindOperation(operation) : nullptr;
    if (!op) {
        Log::Error("Invoke: " + std::string(TypeName()) + " has no operation \"" + std::string(operation) + "\"");
        return;
    }
    // A delayed call carries no argument to pass on.
    if (op->arg != ArgKind::None) {
        Log::Error("Invoke: " + std::string(TypeName()) + "." + op->name + " needs an argument");
        return;
    }
    Engine::Current().ScheduleInvoke(*this, *op, seconds);
}

namespace detail {
void StartReturnedRoutine(Component& c, Routine r) { c.StartCoroutine(std::move(r)); }
}  // namespace detail

// Building the owner's name may throw, so that is swallowed here to keep the noexcept promise.
void ReportHookException(const Component& component, std::string_view hook, std::string_view what) noexcept {
    try {
        const std::string owner = std::string(component.TypeName()) + " on " + component.GetGameObject().Name();
        ReportHookException(std::string_view(owner), hook, what);
    } catch (...) {
    }
}

}  // namespace rr
