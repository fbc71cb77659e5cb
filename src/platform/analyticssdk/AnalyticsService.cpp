/*
 * Takes the calls of both SDK interfaces, notes on each event why it would be lost, and hands it
 * to the store. A Log method runs the checks on what was sent, then Record adds reasons drawn from
 * the SDK state, stamps time and log position, and adds the event. Nothing is rejected: a reason
 * is only text on the stored event. Dependency checks wait in a list until a frame end finds them
 * due, and their answers then travel through the main thread's queue.
 */
#include "platform/analyticssdk/AnalyticsService.hpp"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/analyticssdk/AnalyticsRules.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/store/JsonFile.hpp"

namespace rr {
namespace {

// Absorbs rounding in the due-time sum: 0.1 + 0.2 is slightly more than 0.3 in doubles, so without
// it a check due at 0.3 would wait another frame.
constexpr double kTimeEpsilon = 1e-9;

// The "analytics" object of settings.json; a missing file or object means the defaults. Each bad
// value writes an error line and keeps its default.
AnalyticsService::Settings ReadSettings(const std::filesystem::path& contentDir) {
    AnalyticsService::Settings settings;
    const std::filesystem::path file = contentDir / "settings.json";
    std::error_code error;
    // Only a missing file is silent. Other trouble in reaching it falls through to ReadJsonFile,
    // whose failure is logged.
    if (std::filesystem::status(file, error).type() == std::filesystem::file_type::not_found) return settings;
    const std::string where = file.string();
    const Result<nlohmann::json> read = ReadJsonFile(file, where);
    if (!read) {
        Log::Error("Analytics: " + read.Error() + "; analytics uses its default settings");
        return settings;
    }
    const nlohmann::json& root = *read;
    if (!root.is_object()) {
        Log::Error("Analytics: " + where + " is not a JSON object; analytics uses its default settings");
        return settings;
    }
    const auto section = root.find("analytics");
    if (section == root.end()) return settings;
    if (!section->is_object()) {
        Log::Error("Analytics: " + where +
                   ": analytics must be an object; analytics uses its default settings");
        return settings;
    }
    if (const auto status = section->find("dependencyStatus"); status != section->end()) {
        // The type is tested first because get<std::string> throws on a JSON value that is not a
        // string.
        const auto parsed =
            status->is_string() ? ParseDependencyStatus(status->get<std::string>()) : std::nullopt;
        if (parsed)
            settings.dependencyStatus = *parsed;
        else
            Log::Error("Analytics: " + where + ": analytics.dependencyStatus " + status->dump() +
                       " is not one of " + DependencyStatusNames() + "; using Available");
    }
    if (const auto seconds = section->find("dependencyCheckSeconds"); seconds != section->end()) {
        // Zero is allowed and makes a check due at the next frame end. The two settings are judged
        // separately, so a bad one does not discard the other.
        if (seconds->is_number() && seconds->get<double>() >= 0.0)
            settings.dependencyCheckSeconds = seconds->get<double>();
        else
            Log::Error("Analytics: " + where + ": analytics.dependencyCheckSeconds " + seconds->dump() +
                       " is not a number of seconds; using " +
                       std::to_string(settings.dependencyCheckSeconds));
    }
    return settings;
}

}  // namespace

AnalyticsService* AnalyticsService::Current(std::string_view caller) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        Log::Error(std::string(caller) + ": no engine is running; the analytics call is skipped");
        return nullptr;
    }
    // Returning the service already there keeps its state, and settings.json is read only when a
    // new one is made.
    if (AnalyticsService* existing = engine->Services().Find<AnalyticsService>()) return existing;
    // The engine owns the service, so it goes away with the engine, after every component's
    // OnDestroy has had the chance to send its events.
    std::shared_ptr<AnalyticsService> service(
        new AnalyticsService(*engine, ReadSettings(engine->Settings().contentDir)));
    return &engine->Services().Add(std::move(service));
}

// Unlike Current, this neither creates a service nor logs, so it suits callers that only want to
// look.
AnalyticsService* AnalyticsService::Existing() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Services().Find<AnalyticsService>() : nullptr;
}

void AnalyticsService::OnApplicationPause(bool paused) {
    // The result can be ignored: Flush logs a failure itself and leaves the events pending for the
    // next frame end.
    if (paused) m_store->Flush();
}

AnalyticsService::AnalyticsService(Engine& engine, Settings settings)
    : m_engine(engine), m_settings(settings) {
    const std::filesystem::path& dataDir = engine.Settings().dataDir;
    // A read-only data directory keeps this run's events in memory, as the engine announced.
    m_store = dataDir.empty() || engine.Settings().dataReadOnly
                  ? std::make_unique<AnalyticsStore>()
                  : std::make_unique<AnalyticsStore>(dataDir / AnalyticsStore::kFileName);
}

Status AnalyticsService::Keep() {
    // Flush also reports success when no database is open, so its result alone does not prove that
    // events reached the disk. An empty file name means the store was meant to be in memory, which
    // counts as success.
    if (m_store->Flush() && (m_store->File().empty() || m_store->IsPersistent())) return {};
    return Fail("events could not be stored in " + m_store->File().string());
}

AnalyticsService::~AnalyticsService() = default;

// Only queues the request. With the default 0.2 seconds, a check asked for at 5.0 is due at 5.2.
// The status is not fixed here but when the check falls due.
void AnalyticsService::CheckDependencies(std::function<void(DependencyStatus)> continuation) {
    const Engine* engine = Engine::TryCurrent();
    const double now = engine ? engine->Clock().realTime : 0.0;
    m_checks.push_back({now + m_settings.dependencyCheckSeconds, std::move(continuation)});
}

void AnalyticsService::OnFrameEnd() {
    Engine& engine = m_engine;
    if (!m_checks.empty()) {
        const double now = engine.Clock().realTime + kTimeEpsilon;
        std::vector<PendingCheck> due;
        // Due checks leave the list before their answers are posted, so each is answered once;
        // they keep the order in which they were requested.
        std::erase_if(m_checks, [&](PendingCheck& check) {
            if (check.dueRealTime > now) return false;
            due.push_back(std::move(check));
            return true;
        });
        // The device answers now; the answer reaches the game on the main thread next frame.
        for (PendingCheck& check : due) {
            // The status is copied now, so a later SetDependencyAnswer does not change an answer
            // already posted. The weak pointer keeps the queued task from prolonging the service's
            // life.
            engine.MainThread().Post([self = engine.Services().Weak<AnalyticsService>(),
                                      status = m_settings.dependencyStatus,
                                      continuation = std::move(check.continuation)] {
                if (std::shared_ptr<AnalyticsService> service = self.lock()) {
                    // The state is set before the continuation runs, so events which that
                    // continuation logs no longer count as sent before the check ended.
                    service->m_dependencyStatus = status;
                    service->m_dependencyChecked = true;
                }
                // Runs even if the service is gone. The test matters because calling an empty
                // std::function throws.
                if (continuation) continuation(status);
            });
        }
    }
    // Events from a failed write are still pending, so this also retries them at each frame end.
    if (m_store->HasPending()) m_store->Flush();
}

void AnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    // The map's transparent comparison allows the lookup without building a std::string. Setting a
    // name again replaces its value.
    auto found = m_userProperties.find(name);
    if (found != m_userProperties.end())
        found->second = value;
    else
        m_userProperties.emplace(std::string(name), std::string(value));
}

const std::string* AnalyticsService::UserProperty(std::string_view name) const {
    const auto found = m_userProperties.find(name);
    // The pointer leads into the map, so setting the same property again changes the text behind
    // it.
    return found != m_userProperties.end() ? &found->second : nullptr;
}

void AnalyticsService::LogAppEvent(std::string_view name) {
    Record({.kind = AnalyticsEventKind::First, .name = std::string(name)},
           {AnalyticsRules::CheckName("event name", name)});
}

void AnalyticsService::LogAppEvent(std::string_view name, std::string_view parameterName,
                                   std::string_view parameterValue) {
    // Both names are checked but the value is not. hasParameter is set even for empty strings,
    // which keeps an empty parameter distinct from none.
    Record({.kind = AnalyticsEventKind::First,
            .name = std::string(name),
            .hasParameter = true,
            .parameterName = std::string(parameterName),
            .parameterValue = std::string(parameterValue)},
           {AnalyticsRules::CheckName("event name", name),
            AnalyticsRules::CheckName("parameter name", parameterName)});
}

void AnalyticsService::LogAdEvent(AdAction action, AdType type, std::string_view sdkName,
                                  std::string_view placement) {
    // Only the SDK name is checked; the placement is stored as given, even when empty.
    Record({.kind = AnalyticsEventKind::Ad,
            .action = action,
            .adType = type,
            .sdkName = std::string(sdkName),
            .placement = std::string(placement)},
           {AnalyticsRules::CheckAdSdkName(sdkName)});
}

void AnalyticsService::LogBusinessEvent(std::string_view currency, std::int32_t amount,
                                        std::string_view itemType, std::string_view itemId,
                                        std::string_view cartType) {
    // Only the currency can add a reason here; a zero or negative amount is stored without remark.
    Record({.kind = AnalyticsEventKind::Business,
            .currency = std::string(currency),
            .amount = amount,
            .itemType = std::string(itemType),
            .itemId = std::string(itemId),
            .cartType = std::string(cartType)},
           {AnalyticsRules::CheckCurrency(currency)});
}

// For example, "1up" sent before the dependency check ended, with collection off, gets "event name
// does not start with a letter; sent before the dependency check ended; sent while analytics
// collection is off".
void AnalyticsService::Record(AnalyticsEvent event, std::initializer_list<Status> checks) {
    for (const Status& check : checks) AnalyticsRules::Add(event.dropReason, check);
    Record(std::move(event));
}

void AnalyticsService::Record(AnalyticsEvent event) {
    // What the SDK's own state would make the real service lose, after what the event itself would.
    if (event.kind == AnalyticsEventKind::First) {
        // These two exclude each other, since the status means nothing until a check has ended.
        // The collection test below stands apart and can join either.
        if (!m_dependencyChecked)
            AnalyticsRules::Add(event.dropReason, "sent before the dependency check ended");
        else if (m_dependencyStatus != DependencyStatus::Available)
            AnalyticsRules::Add(event.dropReason, "sent while the SDK's dependencies are unavailable (" +
                                                      std::string(DependencyStatusName(m_dependencyStatus)) +
                                                      ")");
        if (!m_collectionEnabled)
            AnalyticsRules::Add(event.dropReason, "sent while analytics collection is off");
    } else if (!AdAnalyticsInitialized()) {
        // Ad and business events both come here; dependency status and collection do not affect
        // them.
        AnalyticsRules::Add(event.dropReason, "sent before the SDK was initialised");
    }
    // Without an engine the time keeps its default of 0.0.
    if (const Engine* engine = Engine::TryCurrent()) event.realTime = engine->Clock().realTime;
    event.logPosition = Log::Position();
    m_store->Add(std::move(event));
}

// The pointers lead into the store's vector, which may reallocate when an event is added, so use
// them before the next one is recorded.
std::vector<const AnalyticsEvent*> AnalyticsService::EventsSince(std::size_t logMark) const {
    const std::vector<AnalyticsEvent>& events = m_store->Events();
    std::vector<const AnalyticsEvent*> out;
    // Log positions alone cannot separate events sent on either side of a mark with no log line
    // between. If three events came before a mark at position 10, the last may also carry 10;
    // starting at index 3 leaves it out.
    if (m_mark.set && m_mark.logPosition == logMark) {
        for (std::size_t i = m_mark.eventCount; i < events.size(); ++i) out.push_back(&events[i]);
    } else {
        for (const AnalyticsEvent& e : events)
            if (e.logPosition >= logMark) out.push_back(&e);
    }
    return out;
}

void AnalyticsService::MarkEvents(std::size_t logMark) {
    // Only one mark is held. A newer one replaces it, and queries for the older mark fall back to
    // comparing log positions.
    m_mark = {true, logMark, m_store->Events().size()};
}

}  // namespace rr
