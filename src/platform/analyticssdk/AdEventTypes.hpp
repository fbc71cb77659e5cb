#pragma once
// The words of the ad-analytics SDK's ad events: what happened to an ad, and which kind of ad.

#include <optional>
#include <string_view>

namespace rr {

/// What happened to an ad.
enum class AdAction { Show, RewardReceived, Clicked, FailedShow, Request, Loaded };

/// The kind of ad it happened to.
enum class AdType { Banner, Interstitial, RewardedVideo, AppOpen };

/// "Show", "RewardReceived", "Clicked", "FailedShow", "Request", "Loaded".
std::string_view AdActionName(AdAction action);
/// "Banner", "Interstitial", "RewardedVideo", "AppOpen".
std::string_view AdTypeName(AdType type);
/// The action or type with that exact name, or nothing.
std::optional<AdAction> ParseAdAction(std::string_view name);
std::optional<AdType> ParseAdType(std::string_view name);

}  // namespace rr
