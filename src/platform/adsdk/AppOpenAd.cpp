/*
 * Turns the network's answer to a load into either an app-open ad or an error, and leaves showing
 * to FullScreenAd.
 */
#include "platform/adsdk/AppOpenAd.hpp"

#include <utility>

namespace rr {

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    RequestLoad(AdFormat::AppOpen, "AppOpenAd.Load", adUnitId,
                [onLoaded = std::move(onLoaded)](AdNetwork& network, const AdLoadResult& result) {
                    if (result.error) {
                        onLoaded(nullptr, result.error);
                        return;
                    }
                    // Uses new because std::make_shared cannot reach the private constructor.
                    onLoaded(std::shared_ptr<AppOpenAd>(new AppOpenAd(*result.fill, network)), std::nullopt);
                });
}

void AppOpenAd::Show() {
    ShowAd("AppOpenAd.Show", {});
}

}  // namespace rr
