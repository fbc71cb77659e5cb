// consent.json, arbitrary bytes: a run of the app reads it, updates the consent information (which
// stores it), and the next run reads back what the first stored. A file it cannot read is moved
// aside intact.

#include "FuzzSupport.hpp"
#include "platform/adsdk/AdNetwork.hpp"
#include "platform/adsdk/ConsentInformation.hpp"
#include "platform/adsdk/ConsentService.hpp"
#include "platform/engine/core/Engine.hpp"

namespace {

constexpr int kFramesToAnswer = 30;  // the consent update's latency is 0.2 s

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const rr::fuzz::Input input;
    const std::string_view bytes = rr::fuzz::AsText(data, size);
    rr::EngineSettings settings;
    settings.contentDir = rr::fuzz::FreshFolder("content");
    settings.dataDir = rr::fuzz::FreshFolder("data");
    const std::filesystem::path file = settings.dataDir / rr::ConsentService::kFileName;
    rr::fuzz::WriteFile(file, bytes);

    rr::ConsentStatus stored = rr::ConsentStatus::Unknown;
    bool updated = false;
    {
        rr::Engine engine(settings);
        if (!rr::AdNetwork::Current("fuzz")) return 0;
        (void)rr::ConsentInformation::CanRequestAds();
        rr::ConsentInformation::Update({}, [&updated](const std::optional<rr::FormError>& error) {
            updated = !error;
        });
        engine.RunFrames(kFramesToAnswer);
        stored = rr::ConsentInformation::GetConsentStatus();
    }
    rr::fuzz::CheckMovedAsideIntact(file, bytes);
    if (updated) {
        rr::Engine engine(settings);
        if (!rr::AdNetwork::Current("fuzz")) return 0;
        rr::fuzz::Require(rr::ConsentInformation::GetConsentStatus() == stored,
                          "the consent status stored by one run is not what the next run reads");
    }
    return 0;
}
