#pragma once
// The simulated analytics back end of one run of the app: the state of both analytics SDKs, the
// device's answer to the app-analytics SDK's dependency check, and the local event store. Game
// code reaches it through the SDK interfaces (AppAnalytics, AdAnalytics); play scripts and tools
// use it directly.
//
// One exists per engine: it is made on first use and lives exactly as long as that engine, so a
// new engine (a new run) starts with fresh SDK state over the same analytics.db. At the end of
// every frame it completes the dependency checks that are due, handing their results to the main
// thread's queue, and writes the frame's events in one transaction; it writes them too when the
// app leaves the screen and when the engine goes away.
//
// Settings come from the "analytics" object of the content's settings.json (all optional):
//   "dependencyStatus": "Available"      what the device's dependency check answers
//   "dependencyCheckSeconds": 0.2        real seconds a check takes

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analyticssdk/AdEventTypes.hpp"
#include "platform/analyticssdk/AnalyticsStore.hpp"
#include "platform/analyticssdk/DependencyStatus.hpp"
#include "platform/engine/core/EngineServices.hpp"

namespace rr {

class Engine;

class AnalyticsService final : public EngineService {
public:
    struct Settings {
        DependencyStatus dependencyStatus = DependencyStatus::Available;
        double dependencyCheckSeconds = 0.2;  ///< real time from the request to the answer
    };

    /// The service of the engine that exists now, made on first use. Without an engine: an error
    /// line naming `caller`, and nullptr.
    static AnalyticsService* Current(std::string_view caller);
    /// The service of the engine that exists now if anything has used it yet, else nullptr.
    static AnalyticsService* Existing();

    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // --- the simulated device ---------------------------------------------------------------
    /// What dependency checks answer from now on, including those already running.
    void SetDependencyAnswer(DependencyStatus status) { m_settings.dependencyStatus = status; }
    const Settings& GetSettings() const { return m_settings; }

    // --- app-analytics SDK ------------------------------------------------------------------
    /// Starts a dependency check; `continuation` gets its status on the main thread, in a later
    /// frame, never inside this call.
    void CheckDependencies(std::function<void(DependencyStatus)> continuation);
    /// The result of the last check that ended; UnavailableOther before any has.
    DependencyStatus LastDependencyStatus() const { return m_dependencyStatus; }
    bool DependencyChecked() const { return m_dependencyChecked; }
    void SetCollectionEnabled(bool enabled) { m_collectionEnabled = enabled; }
    bool CollectionEnabled() const { return m_collectionEnabled; }
    void SetUserProperty(std::string_view name, std::string_view value);
    /// The property's value, or nullptr when it was never set.
    const std::string* UserProperty(std::string_view name) const;
    void SetSessionTimeout(std::chrono::seconds timeout) { m_sessionTimeout = timeout; }
    std::chrono::seconds SessionTimeout() const { return m_sessionTimeout; }
    /// Stores an app-analytics event, with or without its one string parameter.
    void LogAppEvent(std::string_view name);
    void LogAppEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue);

    // --- ad-analytics SDK -------------------------------------------------------------------
    void InitializeAdAnalytics() { ++m_adInitializeCount; }
    bool AdAnalyticsInitialized() const { return m_adInitializeCount > 0; }
    /// How many times it was asked to initialise (later requests change nothing else).
    int AdAnalyticsInitializeCount() const { return m_adInitializeCount; }
    void LogAdEvent(AdAction action, AdType type, std::string_view sdkName, std::string_view placement);
    void LogBusinessEvent(std::string_view currency, std::int32_t amount, std::string_view itemType,
                          std::string_view itemId, std::string_view cartType);

    // --- the store and what tools look at ---------------------------------------------------
    AnalyticsStore& Store() { return *m_store; }
    /// This run's events sent after the play-script mark taken at log position `logMark`. Exact
    /// when MarkEvents was told about that mark; otherwise the events sent at or after that log
    /// position.
    std::vector<const AnalyticsEvent*> EventsSince(std::size_t logMark) const;
    /// Remembers which events came before the mark just taken at log position `logMark`.
    void MarkEvents(std::size_t logMark);

private:
    struct PendingCheck {
        double dueRealTime;
        std::function<void(DependencyStatus)> continuation;
    };
    struct EventMark {
        bool set = false;
        std::size_t logPosition = 0;
        std::size_t eventCount = 0;
    };

    AnalyticsService(Engine& engine, Settings settings);
    /// The frame-end work: due checks handed to the main thread, then the frame's events written.
    void OnFrameEnd() override;
    void OnApplicationPause(bool paused) override;
    /// Flushes the store; fails while its events cannot be written or its file could not be used.
    Status Keep() override;
    /// Keeps `event` with the reasons the real service would drop it for: those of the checks of
    /// what was sent, in their order, then those of the SDK's own state.
    void Record(AnalyticsEvent event, std::initializer_list<Status> checks);
    void Record(AnalyticsEvent event);

    Engine& m_engine;

    Settings m_settings;
    std::unique_ptr<AnalyticsStore> m_store;
    std::vector<PendingCheck> m_checks;
    DependencyStatus m_dependencyStatus = DependencyStatus::UnavailableOther;
    bool m_dependencyChecked = false;
    bool m_collectionEnabled = false;
    std::map<std::string, std::string, std::less<>> m_userProperties;
    std::chrono::seconds m_sessionTimeout{30 * 60};  // the service's own default
    int m_adInitializeCount = 0;
    EventMark m_mark;
};

}  // namespace rr
