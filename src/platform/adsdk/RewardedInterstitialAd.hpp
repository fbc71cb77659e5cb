#pragma once
// A full-screen rewarded interstitial ad: shown between screens like an interstitial, it
// pays a reward like a rewarded ad. Expires after AdNetworkSettings::fullScreenExpirySeconds.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/adsdk/AdCallback.hpp"
#include "platform/adsdk/AdError.hpp"
#include "platform/adsdk/AdRequest.hpp"
#include "platform/adsdk/FullScreenAd.hpp"

namespace rr {

class RewardedInterstitialAd final : public FullScreenAd {
public:
    /// Gets the loaded ad, or the load error; exactly one of them is set.
    using LoadCallback = AdCallback<std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>>;

    /// Asks the network for an ad of `adUnitId`. The answer reaches `onLoaded` after the load's
    /// latency, never inside this call; without an engine it never comes (an error line instead).
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);

    /// Shows the ad (see FullScreenAd). `onUserEarnedReward` runs with the unit's reward when the
    /// player has watched long enough; not at all when the ad is closed before that.
    void Show(AdCallback<Reward> onUserEarnedReward);
    /// What watching this ad earns.
    Reward GetRewardItem() const { return RewardItem(); }

private:
    RewardedInterstitialAd(AdFill fill, AdNetwork& network)
        : FullScreenAd(AdFormat::RewardedInterstitial, std::move(fill), network) {}
};

}  // namespace rr
