/*
 * Passes each ad-analytics call to the AnalyticsService of the running engine, looked up anew
 * every time so that no pointer outlives an engine. The first call may create that service;
 * without an engine the lookup logs the caller name given here and the call ends.
 */
#include "platform/analyticssdk/AdAnalytics.hpp"

#include "platform/analyticssdk/AnalyticsService.hpp"

namespace rr {

void AdAnalytics::Initialize() {
    if (AnalyticsService* s = AnalyticsService::Current("AdAnalytics::Initialize"))
        s->InitializeAdAnalytics();
}

void AdAnalytics::LogAdEvent(AdAction action, AdType type, std::string_view sdkName,
                             std::string_view placement) {
    if (AnalyticsService* s = AnalyticsService::Current("AdAnalytics::LogAdEvent"))
        s->LogAdEvent(action, type, sdkName, placement);
}

void AdAnalytics::LogBusinessEvent(std::string_view currency, std::int32_t amount, std::string_view itemType,
                                   std::string_view itemId, std::string_view cartType) {
    if (AnalyticsService* s = AnalyticsService::Current("AdAnalytics::LogBusinessEvent"))
        s->LogBusinessEvent(currency, amount, itemType, itemId, cartType);
}

}  // namespace rr
