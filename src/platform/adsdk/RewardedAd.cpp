/*
 * Loads rewarded ads and shows them with the caller's reward callback, both through FullScreenAd.
 */
#include "platform/adsdk/RewardedAd.hpp"

#include <utility>

namespace rr {

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    RequestLoad(AdFormat::Rewarded, "RewardedAd.Load", adUnitId,
                [onLoaded = std::move(onLoaded)](AdNetwork& network, const AdLoadResult& result) {
                    if (result.error) {
                        onLoaded(nullptr, result.error);
                        return;
                    }
                    // No reference is kept here, so the handler must store the pointer if the ad
                    // is to be shown later.
                    onLoaded(std::shared_ptr<RewardedAd>(new RewardedAd(*result.fill, network)),
                             std::nullopt);
                });
}

void RewardedAd::Show(AdCallback<Reward> onUserEarnedReward) {
    ShowAd("RewardedAd.Show", std::move(onUserEarnedReward));
}

}  // namespace rr
