/*
 * Follows the same load and show path as the other full-screen formats, with its own format value
 * and caller names.
 */
#include "platform/adsdk/RewardedInterstitialAd.hpp"

#include <utility>

namespace rr {

void RewardedInterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    RequestLoad(AdFormat::RewardedInterstitial, "RewardedInterstitialAd.Load", adUnitId,
                [onLoaded = std::move(onLoaded)](AdNetwork& network, const AdLoadResult& result) {
                    if (result.error) {
                        onLoaded(nullptr, result.error);
                        return;
                    }
                    // A shared_ptr owns the ad from the start, which shared_from_this in the base
                    // class needs.
                    onLoaded(std::shared_ptr<RewardedInterstitialAd>(
                                 new RewardedInterstitialAd(*result.fill, network)),
                             std::nullopt);
                });
}

void RewardedInterstitialAd::Show(AdCallback<Reward> onUserEarnedReward) {
    // If the network has gone or the ad was destroyed, ShowAd drops the callback without running
    // it.
    ShowAd("RewardedInterstitialAd.Show", std::move(onUserEarnedReward));
}

}  // namespace rr
