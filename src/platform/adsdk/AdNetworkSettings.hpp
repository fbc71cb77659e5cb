#pragma once
// How the simulated ad network behaves: its latencies, how long loaded ads stay usable, its
// adapters, the device's consent region, and what each ad unit returns. Read from ads.json in the
// content directory; every key is optional.
//
//   "latencySeconds": {"initialization": 0.3, "load": 0.5, "consentUpdate": 0.2, "consentForm": 0.2}
//   "expirySeconds": {"fullScreen": 3600, "appOpen": 14400}     real seconds a loaded ad can be shown
//   "screenWidthDp": 800                                          the width full-width banners take
//   "rewardSeconds": 5                                            real seconds a rewarded ad plays
//                                                                 before its reward is due
//   "consentRegion": "other"                                      "eea" or "other"
//   "adapters": [{"name": "AdNetwork", "state": "Ready", "description": "Ready.", "latencyMillis": 12}]
//   "testUnits": {"rewarded": {UNIT}, ...}     by format: what the published test units pay; they
//                                              always fill, so fillRate and error do not apply
//   "units": {"ca-app-pub-.../...": {"format": "banner", UNIT}, ...}
//
// where UNIT is {"fillRate": 1.0, "latencySeconds": 0.5, "value": 1500, "currency": "USD",
// "precision": "Estimated", "reward": {"type": "coins", "amount": 10}, "adapter": "AdNetwork",
// "error": {"code": 2, "message": "..."}}: the share of loads that fill, the load latency (the
// network's when absent), micro-units paid per impression, the reward of rewarded formats, the
// adapter named in responses (the first adapter when absent), and an error every load returns.
// Identifiers that are neither test units nor listed fail to load with an invalid request.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/adsdk/AdError.hpp"
#include "platform/adsdk/AdFormat.hpp"
#include "platform/adsdk/AdValue.hpp"
#include "platform/adsdk/ConsentRegion.hpp"
#include "platform/adsdk/InitializationStatus.hpp"
#include "platform/adsdk/Reward.hpp"

namespace rr {

struct AdUnitSettings {
    AdFormat format = AdFormat::Banner;
    double fillRate = 1.0;                                      ///< 0 to 1: the share of loads that get an ad
    std::optional<double> latencySeconds;                       ///< unset: the network's load latency
    AdValue value{1000, "USD", AdValue::Precision::Estimated};  ///< paid per impression
    Reward reward{"coins", 10.0};                               ///< rewarded formats only
    std::string adapter;                                        ///< empty: the network's first adapter
    std::optional<AdError> error;                               ///< every load fails with it
};

struct AdNetworkSettings {
    double initializationSeconds = 0.3;
    double loadSeconds = 0.5;
    double consentUpdateSeconds = 0.2;
    double consentFormSeconds = 0.2;
    double fullScreenExpirySeconds = 3600.0;  ///< interstitial, rewarded, rewarded interstitial
    double appOpenExpirySeconds = 4 * 3600.0;
    int screenWidthDp = 800;
    /// Real seconds of a rewarded ad before its reward is due: the countdown the ad shows. The
    /// player still earns the reward (EarnReward) and may close the ad at any time.
    double rewardSeconds = 5.0;
    ConsentRegion consentRegion = ConsentRegion::Other;
    std::vector<std::pair<std::string, AdapterStatus>> adapters = {
        {"AdNetwork", {AdapterState::Ready, "Ready.", 0}}};
    /// By format (index static_cast<int>(format)).
    std::array<AdUnitSettings, kAdFormatCount> testUnits;
    std::map<std::string, AdUnitSettings, std::less<>> units;

    AdNetworkSettings();

    /// Reads `contentDir`/ads.json. A missing file means the defaults; each bad value writes an
    /// error line naming the file and the key and keeps its default.
    static AdNetworkSettings Read(const std::filesystem::path& contentDir);
};

}  // namespace rr
