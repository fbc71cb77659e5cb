#pragma once
// The app-analytics SDK, as game code uses it: a dependency check that must succeed before the SDK
// is used, a collection switch, user properties, the session timeout, and events that carry a
// name and at most one string parameter. Every event is kept in the local event store; those the
// real service would drop (a bad name, sent before the SDK was ready or while collection is off)
// are marked there with the reason.
//
// Main thread only. Without a running engine each call writes an error line and does nothing.

#include <chrono>
#include <functional>
#include <string_view>

#include "platform/analyticssdk/DependencyStatus.hpp"

namespace rr {

class AppAnalytics {
public:
    /// The predefined user property for how the user signed up.
    static constexpr std::string_view kUserPropertySignUpMethod = "sign_up_method";

    /// Checks, and where it can fixes, what the SDK needs on the device. Asynchronous: the status
    /// reaches `continuation` on the main thread in a later frame.
    static void CheckAndFixDependencies(std::function<void(DependencyStatus)> continuation);
    /// Switches the sending of events on or off; off until switched on.
    static void SetAnalyticsCollectionEnabled(bool enabled);
    /// Sets a property that describes the user (such as kUserPropertySignUpMethod) on later events.
    static void SetUserProperty(std::string_view name, std::string_view value);
    /// How long the app may be idle before a new session starts.
    static void SetSessionTimeoutDuration(std::chrono::seconds timeout);
    /// Sends an event without parameters.
    static void LogEvent(std::string_view name);
    /// Sends an event with the one string parameter parameterName = parameterValue.
    static void LogEvent(std::string_view name, std::string_view parameterName,
                         std::string_view parameterValue);
};

}  // namespace rr
