/*
 * Loads interstitials through the shared FullScreenAd path and shows them with an empty reward
 * callback; the request argument is not used.
 */
#include "platform/adsdk/InterstitialAd.hpp"

#include <utility>

namespace rr {

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    RequestLoad(AdFormat::Interstitial, "InterstitialAd.Load", adUnitId,
                [onLoaded = std::move(onLoaded)](AdNetwork& network, const AdLoadResult& result) {
                    if (result.error) {
                        onLoaded(nullptr, result.error);
                        return;
                    }
                    // The fill is dereferenced unchecked, so the error test must come first. The
                    // private constructor rules out make_shared.
                    onLoaded(std::shared_ptr<InterstitialAd>(new InterstitialAd(*result.fill, network)),
                             std::nullopt);
                });
}

void InterstitialAd::Show() {
    ShowAd("InterstitialAd.Show", {});
}

}  // namespace rr
