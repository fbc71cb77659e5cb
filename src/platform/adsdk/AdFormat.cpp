#include "platform/adsdk/AdFormat.hpp"

namespace rr {

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewardedinterstitial";
        case AdFormat::AppOpen:
            return "appopen";
    }
    return "banner";
}

std::optional<AdFormat> ParseAdFormat(std::string_view name) {
    for (const AdFormat format : kAllAdFormats)
        if (AdFormatName(format) == name) return format;
    return std::nullopt;
}

std::string AdFormatNames() {
    std::string names;
    for (const AdFormat format : kAllAdFormats) {
        if (!names.empty()) names += ", ";
        names += AdFormatName(format);
    }
    return names;
}

bool IsRewardedFormat(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

std::string_view TestAdUnitId(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "ca-app-pub-3940256099942544/6300978111";
        case AdFormat::Interstitial:
            return "ca-app-pub-3940256099942544/1033173712";
        case AdFormat::Rewarded:
            return "ca-app-pub-3940256099942544/5224354917";
        case AdFormat::RewardedInterstitial:
            return "ca-app-pub-3940256099942544/5354046379";
        case AdFormat::AppOpen:
            return "ca-app-pub-3940256099942544/9257395921";
    }
    return {};
}

std::optional<AdFormat> TestAdUnitFormat(std::string_view adUnitId) {
    for (const AdFormat format : kAllAdFormats)
        if (TestAdUnitId(format) == adUnitId) return format;
    return std::nullopt;
}

}  // namespace rr
