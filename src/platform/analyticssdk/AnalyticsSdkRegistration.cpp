/*
 * Registers static fields whose getters look up the analytics service at each read and whose
 * setters refuse. No service pointer is stored, so a field follows whichever engine is running at
 * the time. A getter yields an empty FieldValue when there is no engine.
 */
#include "platform/analyticssdk/AnalyticsSdkRegistration.hpp"

#include <functional>
#include <string>

#include "platform/analyticssdk/AnalyticsService.hpp"
#include "platform/analyticssdk/AppAnalytics.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"

namespace rr {
namespace {

// The lambdas outlive this call, so they capture the names and the reader by value.
void AddReadOnly(const std::string& typeName, const std::string& field,
                 std::function<FieldValue(const AnalyticsService&)> read) {
    ComponentRegistry::Instance().AddStatic(
        typeName,
        {field,
         [read, typeName] {
             // Current makes the service if the engine has none yet, so a mere read can create it.
             // Without an engine it logs an error that names typeName as the caller.
             const AnalyticsService* service = AnalyticsService::Current(typeName);
             return service ? read(*service) : FieldValue{};
         },
         [typeName, field](const Json&, const ReadContext&) -> ReadResult {
             return JsonError{"", typeName + "." + field + " is read only: it shows the SDK's state"};
         }});
}

}  // namespace

void RegisterAnalyticsSdk() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    AddReadOnly("AppAnalytics", "collectionEnabled",
                [](const AnalyticsService& s) { return FieldValue{s.CollectionEnabled()}; });
    AddReadOnly("AppAnalytics", "sessionTimeoutSeconds", [](const AnalyticsService& s) {
        // The count is narrowed to int for FieldValue; the default of 30 minutes reads as 1800.
        return FieldValue{static_cast<int>(s.SessionTimeout().count())};
    });
    AddReadOnly("AppAnalytics", "signUpMethod", [](const AnalyticsService& s) {
        const std::string* value = s.UserProperty(AppAnalytics::kUserPropertySignUpMethod);
        return value ? FieldValue{*value} : FieldValue{};
    });
    AddReadOnly("AppAnalytics", "dependencyStatus", [](const AnalyticsService& s) {
        // Before a check has ended the service holds UnavailableOther, which would look like a
        // real answer, hence the empty value.
        return s.DependencyChecked() ? FieldCodec<DependencyStatus>::ToValue(s.LastDependencyStatus())
                                     : FieldValue{};
    });
    AddReadOnly("AdAnalytics", "initialized",
                [](const AnalyticsService& s) { return FieldValue{s.AdAnalyticsInitialized()}; });
}

}  // namespace rr
