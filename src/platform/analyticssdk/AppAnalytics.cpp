/*
 * Forwards each static call to the AnalyticsService that Current() returns, looked up anew on
 * every call so that no pointer outlives the engine here. When Current() returns null the call
 * ends there: nothing is queued or replayed once a service exists.
 */
#include "platform/analyticssdk/AppAnalytics.hpp"

#include <utility>

#include "platform/analyticssdk/AnalyticsService.hpp"

namespace rr {

// Without a service the continuation is destroyed uncalled, so a caller that waits for a status
// before going on would wait forever.
void AppAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> continuation) {
    if (AnalyticsService* s = AnalyticsService::Current("AppAnalytics::CheckAndFixDependencies"))
        s->CheckDependencies(std::move(continuation));
}

void AppAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    if (AnalyticsService* s = AnalyticsService::Current("AppAnalytics::SetAnalyticsCollectionEnabled"))
        s->SetCollectionEnabled(enabled);
}

void AppAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    if (AnalyticsService* s = AnalyticsService::Current("AppAnalytics::SetUserProperty"))
        s->SetUserProperty(name, value);
}

void AppAnalytics::SetSessionTimeoutDuration(std::chrono::seconds timeout) {
    if (AnalyticsService* s = AnalyticsService::Current("AppAnalytics::SetSessionTimeoutDuration"))
        s->SetSessionTimeout(timeout);
}

void AppAnalytics::LogEvent(std::string_view name) {
    if (AnalyticsService* s = AnalyticsService::Current("AppAnalytics::LogEvent")) s->LogAppEvent(name);
}

// Passes the same name to Current() as the overload above, so that text alone does not tell which
// of the two was called.
void AppAnalytics::LogEvent(std::string_view name, std::string_view parameterName,
                            std::string_view parameterValue) {
    if (AnalyticsService* s = AnalyticsService::Current("AppAnalytics::LogEvent"))
        s->LogAppEvent(name, parameterName, parameterValue);
}

}  // namespace rr
