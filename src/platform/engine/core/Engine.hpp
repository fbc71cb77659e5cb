#pragma once
// The engine: scenes, the frame loop, clocks, routines, delayed calls, deferred destroys, scene
// loads, the preference store and the application services. One exists at a time; game code
// reaches it through the facades (Time, SceneManager, PlayerPrefs, Application).
//
// A frame, in this order:
//   1. callbacks queued for the main thread
//   2. Start of the components that need it
//   3. fixed physics steps of 0.02 s for the game time that passed, each followed by its contacts
//   4. Update
//   5. routines whose wait is over, then due delayed calls
//   6. end of frame: deferred destroys, then a requested scene load, then a preference flush
//      if anything was written, then the services' and the frame-end hooks, then the log file's flush
//   7. render (when a window exists)
//
// Every hook the engine calls is guarded: an exception that escapes a component's hook, a delayed
// call, a main-thread callback or a frame-end hook becomes one error line naming it (HookGuard.hpp),
// and the frame goes on.
//
// Headless runs step a fixed real frame time (RunFrame()); the window steps measured time, capped
// (RunFrame(seconds), RunMeasuredFrame()).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/base/MainThreadQueue.hpp"
#include "platform/engine/base/Ref.hpp"
#include "platform/engine/base/ScreenSize.hpp"
#include "platform/engine/core/AudioDevice.hpp"
#include "platform/engine/core/BuildList.hpp"
#include "platform/engine/core/EngineHost.hpp"
#include "platform/engine/core/EngineServices.hpp"
#include "platform/engine/core/FixedStepSystem.hpp"
#include "platform/engine/core/FrameClock.hpp"
#include "platform/engine/core/RoutineScheduler.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/store/PreferenceStore.hpp"

namespace rr {

struct OperationInfo;

struct EngineSettings {
    std::filesystem::path contentDir = "content";
    /// Where save.db and the log file live; empty keeps preferences in memory and writes no files.
    std::filesystem::path dataDir;
    /// The data directory can be read but not written this run (DataDirectory::ReadOnly): the
    /// stores read what it holds and keep every change in memory.
    bool dataReadOnly = false;
    /// Real seconds per headless frame.
    double frameSeconds = 1.0 / 60.0;
    std::uint64_t seed = 1;
    /// Device memory reported to the game, in megabytes.
    int deviceMemoryMB = 4096;
    /// A person watches the screen (a window, a page): what waits on them runs out by itself, as a
    /// rewarded ad's countdown earns its reward. Headless runs act for the player instead.
    bool personWatches = false;
};

class Engine {
public:
    static constexpr float kFixedStep = 0.02f;  ///< seconds of game time per physics step
    /// The longest real time one frame may advance by: after a stall (a debugger, a dragged
    /// window, a phone waking up) the game resumes instead of jumping ahead.
    static constexpr double kMaxFrameSeconds = 0.1;

    /// `host` null: a HeadlessHost with the settings' device memory.
    explicit Engine(EngineSettings settings = {}, std::unique_ptr<EngineHost> host = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine that exists now. Asserts that there is one.
    static Engine& Current();
    static Engine* TryCurrent();

    const EngineSettings& Settings() const { return m_settings; }

    // --- frames and time -------------------------------------------------------------------
    /// One frame of the fixed headless frame time (the settings' frameSeconds, never clamped).
    void RunFrame();
    /// One frame of `realSeconds` of real time, clamped to [0, kMaxFrameSeconds] (NaN counts as 0);
    /// the clock's passedTime advances by all of it.
    void RunFrame(double realSeconds);
    /// One frame of the real time measured on the host's clock since the last measured frame
    /// (the first one: the headless frame time).
    void RunMeasuredFrame();
    void RunFrames(std::uint64_t count);
    /// Runs frames until `realSeconds` of real time have passed.
    void RunFor(double realSeconds);
    void SetFrameSeconds(double seconds) { m_settings.frameSeconds = seconds; }
    FrameClock& Clock() { return m_clock; }
    const FrameClock& Clock() const { return m_clock; }

    // --- scenes ----------------------------------------------------------------------------
    /// Reads build.json; fails when it is missing or bad.
    Status ReadBuildList();
    const BuildList& Build() const { return m_build; }
    /// Loads a build scene now, outside any frame: when it returns, the scene's objects exist and
    /// their Awake and OnEnable have run. On failure the current scene stays.
    Status LoadSceneNow(int buildIndex);
    Status LoadSceneNow(std::string_view name);
    /// Replaces the active scene with one built elsewhere (tests, the built-in demo), running
    /// Awake and OnEnable as a load does.
    void SetActiveScene(std::unique_ptr<Scene> scene);
    /// Requests a load at the end of this frame; the last request of a frame wins.
    void RequestLoad(int buildIndex);
    void RequestLoad(std::string name);
    Scene* ActiveScene() const { return m_active.get(); }
    Scene& PersistentScene() { return *m_persistent; }
    /// Visits the persistent scene, then the active one.
    template <class F>
    void ForEachScene(F&& f) {
        f(*m_persistent);
        if (m_active) f(*m_active);
    }
    /// Moves a root object into the persistent scene, which no load unloads.
    void DontDestroyOnLoad(GameObject& object);

    /// Destroys at the end of this frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    // --- routines, delayed calls, main thread ----------------------------------------------
    RoutineScheduler& Routines() { return m_routines; }
    void ScheduleInvoke(Component& component, const OperationInfo& operation, float seconds);
    MainThreadQueue& MainThread() { return m_mainThread; }

    // --- physics ---------------------------------------------------------------------------
    void AddFixedStepSystem(FixedStepSystem& system);
    void RemoveFixedStepSystem(FixedStepSystem& system);

    // --- screen ----------------------------------------------------------------------------
    /// The screen the UI is laid out for, in pixels: the window's drawable size, which the window
    /// app sets as it changes, or what a play script set (`screen WxH`). Headless runs that set
    /// nothing lay out for 1920×1080. Components that size themselves to their canvas read it.
    ScreenSize GetScreenSize() const { return m_screen; }
    void SetScreenSize(ScreenSize screen) { m_screen = screen; }

    // --- preferences, audio, services, host -----------------------------------------------
    PreferenceStore& Prefs() { return *m_prefs; }
    /// Writes everything the stores hold to the data directory now and says whether it has kept
    /// all this run gave it: fails, naming what was lost, while saving fails (a full disk) or when
    /// a store's file could not be used at all. A read-only data directory, announced when the
    /// engine started, is not a failure. A job (autoplay, a script, the window) calls it before it
    /// ends and exits non-zero when it fails.
    Status KeepData();
    AudioDevice& Audio() { return m_audio; }
    /// What the engine owns for the modules above it; gone with the engine.
    EngineServices& Services() { return m_services; }
    EngineHost& Host() { return *m_host; }
    /// The host when it is the headless one (play scripts and tests read what it recorded).
    HeadlessHost* Headless() { return dynamic_cast<HeadlessHost*>(m_host.get()); }

    // --- application -----------------------------------------------------------------------
    /// The app leaves (true) or returns to (false) the screen: OnApplicationPause to every live
    /// component, the pause listeners, and a preference flush on leaving.
    void SetApplicationPaused(bool paused);
    bool IsApplicationPaused() const { return m_paused; }
    /// Listeners of background/foreground (the ad SDK's app-state notifier). Returns an id.
    int AddPauseListener(std::function<void(bool paused)> listener);
    void RemovePauseListener(int id);
    /// OnApplicationQuit to every live component, a preference flush, and the run loop stops.
    void Quit();
    bool QuitRequested() const { return m_quitRequested; }
    /// Hands http and https addresses to the host (no shell involved); refuses anything else.
    bool OpenURL(std::string_view url);
    void SetScreenNeverSleep(bool neverSleep);
    bool ScreenNeverSleep() const { return m_screenNeverSleep; }
    /// Work done at the very end of every frame, after the preference flush (the analytics
    /// store's one transaction per frame). Returns an id for RemoveFrameEndHook.
    int AddFrameEndHook(std::function<void()> hook);
    void RemoveFrameEndHook(int id);
    /// What the host reports, unless a test has set another value.
    int DeviceMemoryMB() const { return m_deviceMemoryOverride ? *m_deviceMemoryOverride : m_host->DeviceMemoryMB(); }
    void SetDeviceMemoryMB(int mb) { m_deviceMemoryOverride = mb; }

private:
    friend class Component;
    friend class GameObject;

    struct Invocation {
        double at;
        std::uint64_t order;
        Ref<Component> target;
        const OperationInfo* operation;
    };
    using LoadRequest = std::variant<std::monostate, int, std::string>;

    // Lifecycle bookkeeping, called by components as their state changes.
    void QueueStart(Component& c) { m_pendingStart.push_back(c); }
    void AddToUpdate(Component& c);
    void RemoveFromUpdate(Component& c);

    /// The frame itself, in the order at the top of this file.
    /// One frame of `realSeconds` (capped already) in which `passedSeconds` went by.
    void Step(double realSeconds, double passedSeconds);
    void RunStarts();
    void StepPhysics();
    void RunUpdates();
    void RunDueInvocations();
    void EndOfFrame();
    void RunFrameEndHooks();
    void FlushDestroys();
    void ProcessLoadRequest();
    Status LoadScene(int buildIndex);
    void ActivateScene(std::unique_ptr<Scene> scene);
    void UnloadActiveScene();
    /// OnDisable, OnDestroy and routine teardown for an object's hierarchy about to be freed.
    void TearDown(GameObject& object);
    void TearDown(Component& component);
    template <class F>
    void ForEachLiveComponent(F&& f);

    EngineSettings m_settings;
    std::unique_ptr<EngineHost> m_host;
    FrameClock m_clock;
    std::optional<double> m_lastMeasuredAt;
    BuildList m_build;
    std::unique_ptr<Scene> m_persistent;
    std::unique_ptr<Scene> m_active;
    LoadRequest m_loadRequest;
    RoutineScheduler m_routines;
    MainThreadQueue m_mainThread;
    std::unique_ptr<PreferenceStore> m_prefs;
    AudioDevice m_audio;
    EngineServices m_services;

    // Components waiting for Start; refs, since some are destroyed before their first frame.
    std::vector<Ref<Component>> m_pendingStart;
    std::vector<Ref<Component>> m_startBatch;
    // Live components that override Update, in the order they started. Entries are cleared (not
    // erased) while Update runs and compacted after; a component leaves this list in OnDisable,
    // before it can be freed, so the pointers never dangle.
    std::vector<Component*> m_updateList;
    bool m_updateHoles = false;

    std::vector<Invocation> m_invocations;  // a min-heap on (at, order)
    std::uint64_t m_invokeOrder = 0;
    std::vector<Ref<GameObject>> m_destroyObjects;
    std::vector<Ref<Component>> m_destroyComponents;
    std::vector<FixedStepSystem*> m_fixedSystems;
    double m_physicsAccumulator = 0.0;

    bool m_paused = false;
    bool m_quitRequested = false;
    bool m_screenNeverSleep = false;
    ScreenSize m_screen;
    std::optional<int> m_deviceMemoryOverride;
    std::vector<std::pair<int, std::function<void(bool)>>> m_pauseListeners;
    int m_nextListenerId = 1;
    struct FrameEndHook {
        int id;
        std::function<void()> run;
        bool removed = false;
    };
    // Hooks may add or remove hooks while they run: additions wait in m_addedHooks and removals
    // only mark the entry until the loop is over.
    std::vector<FrameEndHook> m_frameEndHooks;
    std::vector<FrameEndHook> m_addedHooks;
    bool m_runningHooks = false;
};

}  // namespace rr
