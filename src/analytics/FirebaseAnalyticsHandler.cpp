/*
 * Puts event logging behind one flag: InitializeFirebase_Analytics configures the SDK and then
 * sets isInitialized, and both LogFirebaseEvent overloads test it before sending.
 */
#include "analytics/FirebaseAnalyticsHandler.hpp"

#include <chrono>

#include "analytics/FireBaseInitializer.hpp"
#include "platform/analyticssdk/AppAnalytics.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr {
namespace {

constexpr std::string_view kSignUpMethod = "Google";
constexpr auto kSessionTimeout = std::chrono::hours(0) + std::chrono::minutes(30) + std::chrono::seconds(0);

}  // namespace

void FirebaseAnalyticsHandler::Describe(TypeBuilder<FirebaseAnalyticsHandler>& t) {
    using OneText = void (FirebaseAnalyticsHandler::*)(const std::string&);
    // LogFirebaseEvent has two overloads, so its name alone would be ambiguous here; the cast to
    // OneText picks the one with a single text.
    t.Field("isInitialized", &FirebaseAnalyticsHandler::isInitialized)
        .Op("InitializeFirebase_Analytics", &FirebaseAnalyticsHandler::InitializeFirebase_Analytics)
        .Op("LogFirebaseEvent", static_cast<OneText>(&FirebaseAnalyticsHandler::LogFirebaseEvent))
        .Static("Instance", &Instance);
}

void FirebaseAnalyticsHandler::Awake() {
    if (!Instance) {
        Instance = this;
        return;
    }
    Engine::Current().Destroy(*this);
}

void FirebaseAnalyticsHandler::InitializeFirebase_Analytics() {
    Log::Info("Enabling data collection.");
    AppAnalytics::SetAnalyticsCollectionEnabled(true);
    Log::Info("Set user properties.");
    AppAnalytics::SetUserProperty(AppAnalytics::kUserPropertySignUpMethod, kSignUpMethod);
    AppAnalytics::SetSessionTimeoutDuration(kSessionTimeout);
    // Set last, so no event passes the test in LogFirebaseEvent before collection, the user
    // property and the timeout have been handed to the SDK.
    isInitialized = true;
}

void FirebaseAnalyticsHandler::LogFirebaseEvent(const std::string& eventName) {
    const FireBaseInitializer* initializer = FireBaseInitializer::Instance.Get();
    // This is the initializer's flag, not isInitialized, which decides below whether the event is
    // sent. An event "start" is logged as "True start" or "False start", and as " start" with a
    // leading space when there is no initializer.
    const char* flag = initializer ? (initializer->_firebaseInitialized ? "True" : "False") : "";
    Log::Info(flag + (" " + eventName));
    if (isInitialized) AppAnalytics::LogEvent(eventName);
}

void FirebaseAnalyticsHandler::LogFirebaseEvent(const std::string& eventName,
                                                const std::string& parameterName,
                                                const std::string& parameterValue) {
    if (isInitialized) AppAnalytics::LogEvent(eventName, parameterName, parameterValue);
}

}  // namespace rr
