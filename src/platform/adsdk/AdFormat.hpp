#pragma once
// The five ad formats of the network, their names in ads.json and play scripts, and the network's
// published test ad units, which always fill.

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/base/NameTable.hpp"

namespace rr {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

/// The formats in declaration order, with their names in ads.json and play scripts.
inline constexpr auto kAdFormatNames = MakeNameTable<AdFormat>({
    {AdFormat::Banner, "banner"},
    {AdFormat::Interstitial, "interstitial"},
    {AdFormat::Rewarded, "rewarded"},
    {AdFormat::RewardedInterstitial, "rewardedinterstitial"},
    {AdFormat::AppOpen, "appopen"},
});

/// Every format, in declaration order (usable as an index: static_cast<int>(format)).
inline constexpr auto kAllAdFormats = kAdFormatNames.Values();
inline constexpr int kAdFormatCount = static_cast<int>(kAdFormatNames.size());

/// The format's name in kAdFormatNames.
std::string_view AdFormatName(AdFormat format);
/// The format with that exact name, or nothing.
std::optional<AdFormat> ParseAdFormat(std::string_view name);
/// "banner, interstitial, ..." for messages that list the choices.
std::string AdFormatNames();
/// Whether ads of the format pay a reward to the player who watches them.
bool IsRewardedFormat(AdFormat format);

/// The network's published test ad unit of the format.
std::string_view TestAdUnitId(AdFormat format);
/// The format whose published test unit `adUnitId` is, or nothing.
std::optional<AdFormat> TestAdUnitFormat(std::string_view adUnitId);

}  // namespace rr
