/*
 * Drives the game frame by frame and owns the scenes, preferences and services. Step fixes the
 * order: clocks, queued main-thread work, Start, physics, Update, routines, delayed calls, then
 * the end-of-frame work. Destroy and RequestLoad only record what is wanted; EndOfFrame carries it
 * out, so the loops over components do not lose an object under their feet. Hooks can change
 * nearly any list while it is being walked, which is why the code walks by index, through Refs or
 * over copies. The engine registers itself as the single current one while it exists.
 */
#include "platform/engine/core/Engine.hpp"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>

#include "platform/engine/base/HookGuard.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/ShownPath.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/core/SceneLoader.hpp"

namespace rr {
namespace {

Engine* g_engine = nullptr;

// The standard heap functions keep the greatest element in front, so comparing by "later" puts the
// earliest call there. Calls due at the same time run in the order they were scheduled: order 3
// goes before order 5.
struct InvocationLater {
    template <class I>
    bool operator()(const I& a, const I& b) const {
        return a.at != b.at ? a.at > b.at : a.order > b.order;
    }
};

// Absorbs the rounding left by adding up frame times, so something due exactly now does not slip
// to the next frame.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

// Needs a living engine; code that may run without one uses TryCurrent and checks for null.
Engine& Engine::Current() {
    assert(g_engine && "no engine exists");
    return *g_engine;
}

Engine* Engine::TryCurrent() { return g_engine; }

Engine::Engine(EngineSettings settings, std::unique_ptr<EngineHost> host)
    : m_settings(std::move(settings)),
      m_host(host ? std::move(host) : std::make_unique<HeadlessHost>(m_settings.deviceMemoryMB)),
      m_persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      m_audio(m_host.get()) {
    assert(!g_engine && "only one engine at a time");
    g_engine = this;
    if (m_settings.dataDir.empty()) {
        m_prefs = std::make_unique<PreferenceStore>();
    } else {
        // The error_code overload reports failure without throwing, so a directory that cannot be
        // made does not end start-up here.
        std::error_code ec;
        std::filesystem::create_directories(m_settings.dataDir, ec);
        // The log file would go into the same directory, so this branch sets none.
        if (m_settings.dataReadOnly) {
            Log::Error("The data directory " + ShownPath(m_settings.dataDir) +
                       " cannot be written: the game plays from the save in it, and progress this run will "
                       "not be kept");
            m_prefs = std::make_unique<PreferenceStore>(m_settings.dataDir / "save.db",
                                                        PreferenceStore::ReadOnly{});
        } else {
            Log::SetFile(m_settings.dataDir / "roadrules.log");
            m_prefs = std::make_unique<PreferenceStore>(m_settings.dataDir / "save.db");
        }
    }
    m_updateList.reserve(256);
}

Engine::~Engine() {
    UnloadActiveScene();
    m_persistent->SetLoading(true);
    // By index, because an OnDestroy may create a root object and make the vector reallocate.
    for (std::size_t i = 0; i < m_persistent->m_roots.size(); ++i) TearDown(*m_persistent->m_roots[i]);
    m_persistent.reset();
    // The services (the analytics store) write what is left while the log is still open, after
    // every component's OnDestroy has had the chance to use them.
    m_frameEndHooks.clear();
    m_addedHooks.clear();
    m_services.Clear();
    m_prefs->Flush();
    Log::SetFile({});
    // Cleared last, so hooks and services that call Engine::Current while shutting down still find
    // the engine.
    g_engine = nullptr;
}

// A failure of the preferences does not keep the services from saving; both messages are joined
// with "; ".
Status Engine::KeepData() {
    m_prefs->Flush();
    std::string lost;
    if (const Status saved = m_prefs->Saved(); !saved) lost = saved.Error();
    if (const Status kept = m_services.Keep(); !kept) lost += (lost.empty() ? "" : "; ") + kept.Error();
    Log::Flush();
    if (!lost.empty()) return Fail(lost);
    return {};
}

// --- frames ---------------------------------------------------------------------------------

void Engine::RunFrame() { Step(m_settings.frameSeconds, m_settings.frameSeconds); }

void Engine::RunMeasuredFrame() {
    const double now = m_host->NowSeconds();
    // The first call has no earlier reading and takes the configured frame time. After that,
    // readings of 10.00 and 10.02 give a frame of 0.02 s.
    const double elapsed = m_lastMeasuredAt ? now - *m_lastMeasuredAt : m_settings.frameSeconds;
    m_lastMeasuredAt = now;
    RunFrame(elapsed);
}

void Engine::RunFrame(double realSeconds) {
    // NaN fails the comparison and ends up as 0: a frame that takes no time.
    const double step = realSeconds > 0.0 ? std::min(realSeconds, kMaxFrameSeconds) : 0.0;
    // The clock gets both times: after a stall longer than kMaxFrameSeconds the step is capped,
    // while the time passed is handed on in full. An infinite value is replaced by the capped
    // step.
    Step(step, std::isfinite(realSeconds) ? realSeconds : step);
}

// Starts come before updates, so a component gets its first Update in the frame of its Start. The
// frame count rises last, so everything within one frame sees the same number.
void Engine::Step(double realSeconds, double passedSeconds) {
    m_clock.Advance(realSeconds, passedSeconds);
    m_routines.SetClocks(m_clock.gameTime, m_clock.realTime);
    m_routines.BeginFrame();

    m_mainThread.Drain();
    RunStarts();
    StepPhysics();
    RunUpdates();
    m_routines.ResumeDue(m_clock.gameTime, m_clock.realTime);
    RunDueInvocations();
    EndOfFrame();
    ++m_clock.frameCount;
}

void Engine::RunFrames(std::uint64_t count) {
    for (std::uint64_t i = 0; i < count && !m_quitRequested; ++i) RunFrame();
}

void Engine::RunFor(double realSeconds) {
    // The small subtraction keeps rounding from adding a frame: a quotient of 60.00000000001 gives
    // 60 frames, not 61, while 60.5 still gives 61.
    const double frames = std::ceil(realSeconds / m_settings.frameSeconds - 1e-9);
    RunFrames(frames > 0 ? static_cast<std::uint64_t>(frames) : 0);
}

void Engine::RunStarts() {
    // Start may cause more components to be queued. They land in m_pendingStart while the swapped
    // batch runs, and the loop goes on until none are left, so they start in this same frame.
    while (!m_pendingStart.empty()) {
        m_startBatch.swap(m_pendingStart);
        for (const Ref<Component>& ref : m_startBatch) {
            Component* c = ref.Get();
            // Skips components that are gone, queued twice, disabled since or about to be
            // destroyed. The entry is dropped either way, so one that was not live has to be
            // queued again.
            if (!c || c->m_started || !c->m_live || c->IsDestroyPending()) continue;
            c->m_started = true;
            GuardHook(*c, "Start", [c] { c->Start(); });
            // Asks for m_live again because Start may have disabled its own component.
            if (c->m_live && c->m_wantsUpdate) AddToUpdate(*c);
        }
        m_startBatch.clear();
    }
}

void Engine::StepPhysics() {
    if (m_fixedSystems.empty()) {
        // Without systems no time is saved up, so one added later does not begin with a backlog of
        // steps.
        m_physicsAccumulator = 0.0;
        return;
    }
    m_physicsAccumulator += static_cast<double>(m_clock.deltaTime);
    // With a fixed step of 0.02 s, for instance, a frame of 0.05 s runs two steps and leaves 0.01
    // s for the next frame. The epsilon lets the remainder dip slightly below zero, which the next
    // frame pays back.
    while (m_physicsAccumulator >= kFixedStep - kTimeEpsilon) {
        m_physicsAccumulator -= kFixedStep;
        for (std::size_t i = 0; i < m_fixedSystems.size(); ++i) m_fixedSystems[i]->FixedStep(kFixedStep);
    }
}

void Engine::AddToUpdate(Component& c) {
    // An index of -1 means not in the list, so adding twice has no effect.
    if (c.m_updateIndex >= 0) return;
    c.m_updateIndex = static_cast<std::int32_t>(m_updateList.size());
    m_updateList.push_back(&c);
}

void Engine::RemoveFromUpdate(Component& c) {
    if (c.m_updateIndex < 0) return;
    // Leaves a hole instead of erasing: the other components keep their indices, and a RunUpdates
    // loop in progress neither skips nor repeats one.
    m_updateList[static_cast<std::size_t>(c.m_updateIndex)] = nullptr;
    c.m_updateIndex = -1;
    m_updateHoles = true;
}

void Engine::RunUpdates() {
    // Components added during the loop wait for the next frame.
    const std::size_t count = m_updateList.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = m_updateList[i]) GuardHook(*c, "Update", [c] { c->RunUpdate(); });

    if (!m_updateHoles) return;
    // Closes the holes in place once no Update is running, keeping the order: A, hole, C, D
    // becomes A, C, D, and D's index goes from 3 to 2.
    std::size_t kept = 0;
    for (Component* c : m_updateList) {
        if (!c) continue;
        c->m_updateIndex = static_cast<std::int32_t>(kept);
        m_updateList[kept++] = c;
    }
    m_updateList.resize(kept);
    m_updateHoles = false;
}

// A negative or NaN delay counts as 0. Only the address of the operation is kept, so it must stay
// where it is until the call has run.
void Engine::ScheduleInvoke(Component& component, const OperationInfo& operation, float seconds) {
    m_invocations.push_back(
        {m_clock.gameTime + std::max(0.0, static_cast<double>(seconds)), m_invokeOrder++, component, &operation});
    std::push_heap(m_invocations.begin(), m_invocations.end(), InvocationLater{});
}

void Engine::RunDueInvocations() {
    // Calls scheduled from inside this loop get a number at or above the limit and wait for the
    // next frame. Otherwise a call that schedules itself with no delay would never let the loop
    // end.
    const std::uint64_t limit = m_invokeOrder;
    const double now = m_clock.gameTime + kTimeEpsilon;
    while (!m_invocations.empty() && m_invocations.front().at <= now && m_invocations.front().order < limit) {
        std::pop_heap(m_invocations.begin(), m_invocations.end(), InvocationLater{});
        // Copied out before the call, which may schedule another and so reallocate the vector.
        const Invocation due = m_invocations.back();
        m_invocations.pop_back();
        if (Component* c = due.target.Get())
            GuardHook(*c, "the delayed call " + due.operation->name, [&] { due.operation->call(*c, {}); });
    }
}

// Destroys go first, so objects already given up are gone before a scene change. Preferences are
// written after it, so what OnDestroy or the new scene's Awake stored is saved in the same frame.
void Engine::EndOfFrame() {
    FlushDestroys();
    ProcessLoadRequest();
    if (m_prefs->IsDirty()) m_prefs->Flush();
    m_prefs->CheckFileIsThere(m_clock.realTime);
    m_services.FrameEnd();
    RunFrameEndHooks();
    Log::Flush();
}

void Engine::RunFrameEndHooks() {
    // While this is set, new hooks go to m_addedHooks and removals only mark, so neither the
    // vector nor a running hook's function changes during the loop.
    m_runningHooks = true;
    for (FrameEndHook& hook : m_frameEndHooks)
        if (!hook.removed) GuardHook("a frame-end hook", "its run", hook.run);
    m_runningHooks = false;
    std::erase_if(m_frameEndHooks, [](const FrameEndHook& h) { return h.removed; });
    if (m_addedHooks.empty()) return;
    // A hook added and removed during the same run is still marked here; the next run skips it and
    // then erases it.
    for (FrameEndHook& hook : m_addedHooks) m_frameEndHooks.push_back(std::move(hook));
    m_addedHooks.clear();
}

int Engine::AddFrameEndHook(std::function<void()> hook) {
    (m_runningHooks ? m_addedHooks : m_frameEndHooks).push_back({m_nextListenerId, std::move(hook)});
    // Frame-end hooks and pause listeners draw their ids from the same counter.
    return m_nextListenerId++;
}

// An unknown id does nothing. A hook may remove itself: it is marked now and erased after the run.
void Engine::RemoveFrameEndHook(int id) {
    for (auto* list : {&m_frameEndHooks, &m_addedHooks})
        for (FrameEndHook& hook : *list)
            if (hook.id == id) hook.removed = true;
    if (!m_runningHooks) std::erase_if(m_frameEndHooks, [](const FrameEndHook& h) { return h.removed; });
}

// --- destroy --------------------------------------------------------------------------------

void Engine::Destroy(GameObject& object) {
    // The flag keeps the object in the list only once, however often Destroy is called.
    if (object.m_destroyPending) return;
    object.m_destroyPending = true;
    m_destroyObjects.push_back(object);
}

void Engine::Destroy(Component& component) {
    if (component.m_destroyPending) return;
    component.m_destroyPending = true;
    m_destroyComponents.push_back(component);
}

void Engine::FlushDestroys() {
    // By index: OnDestroy may destroy more.
    for (std::size_t i = 0; i < m_destroyComponents.size(); ++i) {
        // Null when the component has already gone.
        Component* c = m_destroyComponents[i].Get();
        if (!c) continue;
        TearDown(*c);
        auto& list = c->m_gameObject->m_components;
        // Erasing the owning pointer frees the component, so `c` must not be used after this.
        list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
    }
    // Cleared before the objects are torn down, so a component that one of their OnDestroy hooks
    // destroys stays queued for the next flush.
    m_destroyComponents.clear();
    for (std::size_t i = 0; i < m_destroyObjects.size(); ++i) {
        GameObject* o = m_destroyObjects[i].Get();
        if (!o) continue;  // went with a parent destroyed before it
        TearDown(*o);
        if (GameObject* parent = o->m_parent) {
            auto& list = parent->m_children;
            list.erase(std::find_if(list.begin(), list.end(), [o](const auto& p) { return p.get() == o; }));
        } else if (Scene* scene = o->m_scene) {
            scene->Release(*o);  // the returned owner frees it here
        }
    }
    m_destroyObjects.clear();
}

// An object's own components go before its children's. Both loops use indices because the hooks
// may add to the lists.
void Engine::TearDown(GameObject& object) {
    for (std::size_t i = 0; i < object.m_components.size(); ++i) TearDown(*object.m_components[i]);
    for (std::size_t i = 0; i < object.m_children.size(); ++i) TearDown(*object.m_children[i]);
}

void Engine::TearDown(Component& c) {
    if (c.m_live) {
        // Cleared before the hook, so the component already reports itself inactive inside
        // OnDisable and a nested teardown does not deliver it twice.
        c.m_live = false;
        RemoveFromUpdate(c);
        GuardHook(c, "OnDisable", [&c] { c.OnDisable(); });
    }
    m_routines.StopAll(c);
    if (c.m_awoken) {
        c.m_awoken = false;  // so a second teardown does not repeat OnDestroy
        GuardHook(c, "OnDestroy", [&c] { c.OnDestroy(); });
    }
    m_routines.StopAll(c);
    c.m_enabled = false;  // nothing brings it back to life now
}

// --- scenes ---------------------------------------------------------------------------------

Status Engine::ReadBuildList() {
    // m_build changes only on success, so a failed read leaves the earlier list in use.
    Result<BuildList> build = BuildList::Read(m_settings.contentDir);
    if (!build) return Fail(build.Error());
    m_build = build.Take();
    return {};
}

// There is one slot and the latest request wins: asking for index 2 and then for a name in the
// same frame loads only the named scene.
void Engine::RequestLoad(int buildIndex) { m_loadRequest = buildIndex; }
void Engine::RequestLoad(std::string name) { m_loadRequest = std::move(name); }

void Engine::ProcessLoadRequest() {
    // Empties the slot before loading, so a request made by the new scene's Awake survives until
    // the next frame.
    LoadRequest request = std::exchange(m_loadRequest, {});
    if (std::holds_alternative<std::monostate>(request)) return;
    const Status loaded = std::holds_alternative<int>(request) ? LoadSceneNow(std::get<int>(request))
                                                               : LoadSceneNow(std::get<std::string>(request));
    if (!loaded) Log::Error(loaded.Error());
}

Status Engine::LoadSceneNow(std::string_view name) {
    const int index = m_build.IndexOf(name);
    if (index < 0) return Fail("scene load: no scene named \"" + std::string(name) + "\" in the build");
    return LoadScene(index);
}

Status Engine::LoadSceneNow(int buildIndex) { return LoadScene(buildIndex); }

Status Engine::LoadScene(int buildIndex) {
    const BuildScene* entry = m_build.At(buildIndex);
    if (!entry)
        return Fail("scene load: build index " + std::to_string(buildIndex) + " is outside the build of " +
                    std::to_string(m_build.Count()) + " scenes");
    // The new scene is read completely before the old one is touched, so a missing or broken file
    // leaves the current scene running.
    SceneLoadResult loaded = SceneLoader(m_settings.contentDir).Load(entry->file, entry->name, buildIndex);
    if (!loaded) return Fail(loaded.Error());
    SetActiveScene(loaded.Take());
    return {};
}

// All teardown hooks of the old scene run before the first Awake of the new one.
void Engine::SetActiveScene(std::unique_ptr<Scene> scene) {
    UnloadActiveScene();
    ActivateScene(std::move(scene));
}

void Engine::ActivateScene(std::unique_ptr<Scene> scene) {
    m_active = std::move(scene);
    m_active->SetLoading(false);
    // Roots as refs: Awake may move some into the persistent scene or destroy them.
    std::vector<Ref<GameObject>> roots;
    for (const auto& root : m_active->m_roots) roots.emplace_back(root.get());
    struct Walk {
        static void Sync(GameObject& o) {
            // Inactive objects are passed over with their whole subtree. The check comes at every
            // level because a hook run just before may have deactivated the object.
            if (!o.ActiveInHierarchy()) return;
            for (std::size_t i = 0; i < o.m_components.size(); ++i) o.m_components[i]->SyncLifecycle();
            for (std::size_t i = 0; i < o.m_children.size(); ++i) Sync(*o.m_children[i]);
        }
    };
    for (const Ref<GameObject>& root : roots)
        if (GameObject* o = root.Get()) Walk::Sync(*o);
}

void Engine::UnloadActiveScene() {
    if (!m_active) return;
    // The systems hear of it while every object of the scene still exists, before any teardown
    // hook runs.
    for (FixedStepSystem* system : m_fixedSystems) system->OnSceneUnloading(*m_active);
    m_active->SetLoading(true);  // objects made by OnDisable/OnDestroy get no lifecycle
    for (std::size_t i = 0; i < m_active->m_roots.size(); ++i) TearDown(*m_active->m_roots[i]);
    // Freed only now, so the scene is still the active one during its OnDisable and OnDestroy
    // hooks.
    m_active.reset();
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    if (object.m_scene == m_persistent.get()) return;
    if (object.m_parent) {
        Log::Error("DontDestroyOnLoad: " + object.Name() + " is not a root object; it stays with its scene");
        return;
    }
    Scene* from = object.m_scene;
    if (!from) return;
    // Holds the object between the two scenes; it belongs to neither until Adopt.
    std::unique_ptr<GameObject> owned = from->Release(object);
    if (!owned) return;
    // The objects keep their scene-file ids, so scripts and references still find them by id.
    for (auto it = from->m_ids.begin(); it != from->m_ids.end();) {
        GameObject* o = it->second.Get();
        bool inside = false;
        // Climbs from the id's object towards its root and matches if `object` is on the way, so
        // ids of children move along with it. An id whose object is gone matches nothing and
        // stays.
        for (GameObject* p = o; p && !inside; p = p->m_parent) inside = p == &object;
        if (inside) {
            m_persistent->m_ids[it->first] = it->second;
            // Erasing returns the next position, so only the other branch steps forward.
            it = from->m_ids.erase(it);
        } else {
            ++it;
        }
    }
    m_persistent->Adopt(std::move(owned));
}

// --- physics --------------------------------------------------------------------------------

void Engine::AddFixedStepSystem(FixedStepSystem& system) {
    if (std::find(m_fixedSystems.begin(), m_fixedSystems.end(), &system) == m_fixedSystems.end())
        m_fixedSystems.push_back(&system);
}

// The list holds plain pointers, so a system must be removed before it is destroyed.
void Engine::RemoveFixedStepSystem(FixedStepSystem& system) {
    m_fixedSystems.erase(std::remove(m_fixedSystems.begin(), m_fixedSystems.end(), &system), m_fixedSystems.end());
}

// --- application ----------------------------------------------------------------------------

template <class F>
void Engine::ForEachLiveComponent(F&& f) {
    // Collects refs first, since the callback may create, disable or destroy components. Each is
    // checked again before its call, and components that become live meanwhile are not visited.
    std::vector<Ref<Component>> live;
    struct Walk {
        static void Collect(GameObject& o, std::vector<Ref<Component>>& out) {
            for (auto& c : o.m_components)
                if (c->m_live) out.emplace_back(c.get());
            for (auto& child : o.m_children) Collect(*child, out);
        }
    };
    ForEachScene([&](Scene& s) {
        for (auto& root : s.m_roots) Walk::Collect(*root, live);
    });
    for (const Ref<Component>& ref : live)
        if (Component* c = ref.Get(); c && c->m_live) f(*c);
}

void Engine::SetApplicationPaused(bool paused) {
    if (m_paused == paused) return;
    m_paused = paused;
    ForEachLiveComponent([paused](Component& c) {
        GuardHook(c, "OnApplicationPause", [&c, paused] { c.OnApplicationPause(paused); });
    });
    m_services.ApplicationPause(paused);
    // The copy also means that a listener removed by an earlier one still gets this call.
    auto listeners = m_pauseListeners;  // a listener may remove itself
    // Through an init-capture: the web build's clang 14 cannot capture a structured binding.
    for (auto& [id, listener] : listeners)
        GuardHook("a pause listener", "its call", [&call = listener, paused] { call(paused); });
    // Saving matters on the way into the pause, because mobile systems may end a background app
    // without further notice. It comes last to include what the hooks and listeners stored.
    if (!paused) return;
    m_prefs->Flush();
    Log::Flush();
}

int Engine::AddPauseListener(std::function<void(bool)> listener) {
    m_pauseListeners.emplace_back(m_nextListenerId, std::move(listener));
    return m_nextListenerId++;
}

void Engine::RemovePauseListener(int id) {
    std::erase_if(m_pauseListeners, [id](const auto& entry) { return entry.first == id; });
}

void Engine::Quit() {
    if (m_quitRequested) return;
    // Set before the hooks run, so a hook that calls Quit again returns at once. RunFrames stops
    // after the current frame.
    m_quitRequested = true;
    ForEachLiveComponent([](Component& c) { GuardHook(c, "OnApplicationQuit", [&c] { c.OnApplicationQuit(); }); });
    // Written after the hooks so their last changes are kept, and before the host is told.
    m_prefs->Flush();
    Log::Flush();
    m_host->OnQuit();
}

void Engine::SetScreenNeverSleep(bool neverSleep) {
    m_screenNeverSleep = neverSleep;
    m_host->SetScreenNeverSleep(neverSleep);
}

bool Engine::OpenURL(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    const bool plain = std::none_of(url.begin(), url.end(), [](char ch) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // control characters; as it is, they pass.
        const auto u = static_cast<unsigned char>(ch);
        return u <= 0x20 || u == 0x7F;
    });
    if (!plain || !(startsWith("http://") || startsWith("https://"))) {
        Log::Error("OpenURL: refused \"" + std::string(url) + "\": only http and https addresses are opened");
        return false;
    }
    return m_host->OpenURL(url);
}

}  // namespace rr
