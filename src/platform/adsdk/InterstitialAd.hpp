#pragma once
// A full-screen interstitial ad, shown between screens of the app. Loaded full-screen ads
// expire after AdNetworkSettings::fullScreenExpirySeconds.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/adsdk/AdCallback.hpp"
#include "platform/adsdk/AdError.hpp"
#include "platform/adsdk/AdRequest.hpp"
#include "platform/adsdk/FullScreenAd.hpp"

namespace rr {

class InterstitialAd final : public FullScreenAd {
public:
    /// Gets the loaded ad, or the load error; exactly one of them is set.
    using LoadCallback = AdCallback<std::shared_ptr<InterstitialAd>, std::optional<AdError>>;

    /// Asks the network for an ad of `adUnitId`. The answer reaches `onLoaded` after the load's
    /// latency, never inside this call; without an engine it never comes (an error line instead).
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);

    /// Shows the ad (see FullScreenAd).
    void Show();

private:
    InterstitialAd(AdFill fill, AdNetwork& network)
        : FullScreenAd(AdFormat::Interstitial, std::move(fill), network) {}
};

}  // namespace rr
