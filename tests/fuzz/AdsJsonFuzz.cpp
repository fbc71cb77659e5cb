// ads.json, arbitrary: the settings reader, then a run of the ad network over what it read (the
// SDK started, a test ad and each listed interstitial or rewarded unit loaded, shown, rewarded and
// closed). Bad values are error lines and defaults; a crash, a sanitizer report or an exception
// is a finding.

#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.hpp"
#include "platform/adsdk/AdNetwork.hpp"
#include "platform/adsdk/InterstitialAd.hpp"
#include "platform/adsdk/MobileAds.hpp"
#include "platform/adsdk/RewardedAd.hpp"
#include "platform/engine/core/Engine.hpp"

namespace {

constexpr int kMaxUnitsLoaded = 4;
constexpr int kFramesToAnswer = 90;  // 1.5 s: the default latencies and short listed ones

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const rr::fuzz::Input input;
    const std::filesystem::path content = rr::fuzz::FreshFolder("content");
    rr::fuzz::WriteFile(content / "ads.json", rr::fuzz::AsText(data, size));
    (void)rr::AdNetworkSettings::Read(content);

    rr::EngineSettings settings;
    settings.contentDir = content;
    rr::Engine engine(settings);
    rr::AdNetwork* network = rr::AdNetwork::Current("fuzz");
    if (!network) return 0;
    rr::MobileAds::SetRaiseAdEventsOnMainThread(true);
    rr::MobileAds::Initialize([](const std::optional<rr::InitializationStatus>&) {});

    std::vector<std::shared_ptr<rr::FullScreenAd>> loaded;
    auto keep = [&loaded](const auto& ad, const std::optional<rr::AdError>&) {
        if (ad) loaded.push_back(ad);
    };
    rr::InterstitialAd::Load(std::string(rr::TestAdUnitId(rr::AdFormat::Interstitial)), {}, keep);
    int units = 0;
    for (const auto& [id, unit] : network->Settings().units) {
        if (units == kMaxUnitsLoaded) break;
        if (unit.format == rr::AdFormat::Interstitial) {
            rr::InterstitialAd::Load(id, {}, keep);
            ++units;
        } else if (unit.format == rr::AdFormat::Rewarded) {
            rr::RewardedAd::Load(id, {}, keep);
            ++units;
        }
    }
    engine.RunFrames(kFramesToAnswer);
    // By index and by value: loads with longer latencies still answer while the others are shown.
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        const std::shared_ptr<rr::FullScreenAd> ad = loaded[i];
        if (auto* interstitial = dynamic_cast<rr::InterstitialAd*>(ad.get())) interstitial->Show();
        if (auto* rewarded = dynamic_cast<rr::RewardedAd*>(ad.get())) rewarded->Show([](const rr::Reward&) {});
        engine.RunFrames(2);
        (void)network->EarnReward();
        (void)network->CloseAd();
        engine.RunFrames(2);
    }
    return 0;
}
