#pragma once
// A full-screen rewarded ad: the player who watches it earns the unit's reward. Loaded
// full-screen ads expire after AdNetworkSettings::fullScreenExpirySeconds.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/adsdk/AdCallback.hpp"
#include "platform/adsdk/AdError.hpp"
#include "platform/adsdk/AdRequest.hpp"
#include "platform/adsdk/FullScreenAd.hpp"

namespace rr {

class RewardedAd final : public FullScreenAd {
public:
    /// Gets the loaded ad, or the load error; exactly one of them is set.
    using LoadCallback = AdCallback<std::shared_ptr<RewardedAd>, std::optional<AdError>>;

    /// Asks the network for an ad of `adUnitId`. The answer reaches `onLoaded` after the load's
    /// latency, never inside this call; without an engine it never comes (an error line instead).
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);

    /// Shows the ad (see FullScreenAd). `onUserEarnedReward` runs with the unit's reward when the
    /// player has watched long enough; not at all when the ad is closed before that.
    void Show(AdCallback<Reward> onUserEarnedReward);
    /// What watching this ad earns.
    Reward GetRewardItem() const { return RewardItem(); }

private:
    RewardedAd(AdFill fill, AdNetwork& network)
        : FullScreenAd(AdFormat::Rewarded, std::move(fill), network) {}
};

}  // namespace rr
