/*
 * Looks up ad formats and their published test units in two name tables, in both directions, so
 * that loads can recognise a test unit by its ID.
 */
#include "platform/adsdk/AdFormat.hpp"

namespace rr {
namespace {

/// The published test unit of each format.
constexpr auto kTestAdUnits = MakeNameTable<AdFormat>({
    {AdFormat::Banner, "ca-app-pub-3940256099942544/6300978111"},
    {AdFormat::Interstitial, "ca-app-pub-3940256099942544/1033173712"},
    {AdFormat::Rewarded, "ca-app-pub-3940256099942544/5224354917"},
    {AdFormat::RewardedInterstitial, "ca-app-pub-3940256099942544/5354046379"},
    {AdFormat::AppOpen, "ca-app-pub-3940256099942544/9257395921"},
});

}  // namespace

std::string_view AdFormatName(AdFormat format) {
    // A value outside the enum has no entry and reads as "banner", so callers always get a
    // printable name.
    return kAdFormatNames.NameOf(format).value_or("banner");
}

std::optional<AdFormat> ParseAdFormat(std::string_view name) {
    return kAdFormatNames.ValueNamed(name);
}

std::string AdFormatNames() {
    return kAdFormatNames.Names();
}

bool IsRewardedFormat(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

std::string_view TestAdUnitId(AdFormat format) {
    return kTestAdUnits.NameOf(format).value_or("");
}

// The match covers the whole ID; DecideLoad asks here before it searches the configured units, so
// a test ID takes precedence over an ads.json entry.
std::optional<AdFormat> TestAdUnitFormat(std::string_view adUnitId) {
    return kTestAdUnits.ValueNamed(adUnitId);
}

}  // namespace rr
