#pragma once
// One event as the game sent it to an analytics SDK, kept in the local event store whether or not
// the real service would have accepted it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/analyticssdk/AdEventTypes.hpp"

namespace rr {

enum class AnalyticsEventKind {
    First,     ///< app-analytics (first) SDK: a name and at most one string parameter
    Ad,        ///< ad-analytics SDK: an ad event
    Business,  ///< ad-analytics SDK: a business (revenue) event
};

/// A flat record: only the fields of its kind are meaningful. Every field has its default, so
/// that an event can be written with the fields of its kind alone (`{.kind = ..., .name = ...}`).
struct AnalyticsEvent {
    AnalyticsEventKind kind = AnalyticsEventKind::First;

    // First
    std::string name{};
    bool hasParameter = false;
    std::string parameterName{};
    std::string parameterValue{};

    // Ad
    AdAction action = AdAction::Show;
    AdType adType = AdType::Banner;
    std::string sdkName{};
    std::string placement{};

    // Business
    std::string currency{};
    std::int32_t amount = 0;  ///< in the currency's smallest unit the sender chose
    std::string itemType{};
    std::string itemId{};
    std::string cartType{};

    /// Why the real service would not accept the event ("; " between reasons); empty when it would.
    std::string dropReason{};
    /// Real seconds since the app started.
    double realTime = 0.0;
    /// How many log lines had been written when it was sent (lets tools relate events to the log).
    std::size_t logPosition = 0;
};

/// "first", "ad", "business": the kind's word in the store and in play scripts.
std::string_view AnalyticsEventKindName(AnalyticsEventKind kind);
std::optional<AnalyticsEventKind> ParseAnalyticsEventKind(std::string_view name);

/// The event as one line, in the words a play script uses to expect it:
/// `first "MAINMENU"`, `first "N" "P" "V"`, `ad Show Banner "admob" "home"`,
/// `business USD 2000 "Banner" "unit-id"`.
std::string DescribeEvent(const AnalyticsEvent& event);

}  // namespace rr
