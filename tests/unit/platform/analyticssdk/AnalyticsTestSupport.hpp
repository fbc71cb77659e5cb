/*
 * Each builder returns a fresh AnalyticsEvent by value, sets its kind and fills in that kind's
 * fields, leaving the others at their defaults; Dropped then adds a reason to a finished event.
 */
#pragma once
// Shared by the analytics tests: events of each kind, beside the engine tests' temporary folder and
// captured lines (platform/engine/base/TempFolder.hpp).

#include <cstdint>
#include <string>
#include <utility>

#include "platform/analyticssdk/AnalyticsEvent.hpp"
#include "platform/engine/base/TempFolder.hpp"

namespace rr::test {

inline AnalyticsEvent FirstEvent(std::string name) {
    AnalyticsEvent e;
    e.kind = AnalyticsEventKind::First;
    e.name = std::move(name);
    return e;
}

inline AnalyticsEvent FirstEvent(std::string name, std::string parameter, std::string value) {
    AnalyticsEvent e = FirstEvent(std::move(name));
    // Set even when both strings are empty, so FirstEvent("E", "", "") differs from
    // FirstEvent("E").
    e.hasParameter = true;
    e.parameterName = std::move(parameter);
    e.parameterValue = std::move(value);
    return e;
}

inline AnalyticsEvent AdEvent(AdAction action, AdType type, std::string sdk, std::string placement) {
    AnalyticsEvent e;
    e.kind = AnalyticsEventKind::Ad;
    e.action = action;
    e.adType = type;
    e.sdkName = std::move(sdk);
    e.placement = std::move(placement);
    return e;
}

inline AnalyticsEvent BusinessEvent(std::string currency, std::int32_t amount, std::string itemType,
                                    std::string itemId) {
    AnalyticsEvent e;
    e.kind = AnalyticsEventKind::Business;
    e.currency = std::move(currency);
    // Kept as given, sign included: a total of 3000000000 doesn't fit 32 signed bits and wraps to
    // -1294967296.
    e.amount = amount;
    e.itemType = std::move(itemType);
    e.itemId = std::move(itemId);
    return e;
}

// Works on its own copy, so an event the caller passes by name stays without the reason.
inline AnalyticsEvent Dropped(AnalyticsEvent e, std::string reason) {
    e.dropReason = std::move(reason);
    return e;
}

}  // namespace rr::test
