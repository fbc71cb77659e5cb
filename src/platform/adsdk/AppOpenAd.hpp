#pragma once
// A full-screen app-open ad, shown when the player returns to the app. A loaded app-open ad
// expires after AdNetworkSettings::appOpenExpirySeconds (4 hours).

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/adsdk/AdCallback.hpp"
#include "platform/adsdk/AdError.hpp"
#include "platform/adsdk/AdRequest.hpp"
#include "platform/adsdk/FullScreenAd.hpp"

namespace rr {

class AppOpenAd final : public FullScreenAd {
public:
    /// Gets the loaded ad, or the load error; exactly one of them is set.
    using LoadCallback = AdCallback<std::shared_ptr<AppOpenAd>, std::optional<AdError>>;

    /// Asks the network for an ad of `adUnitId`. The answer reaches `onLoaded` after the load's
    /// latency, never inside this call; without an engine it never comes (an error line instead).
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);

    /// Shows the ad (see FullScreenAd).
    void Show();

private:
    AppOpenAd(AdFill fill, AdNetwork& network) : FullScreenAd(AdFormat::AppOpen, std::move(fill), network) {}
};

}  // namespace rr
