// settings.json, arbitrary: the web links read for each page and the analytics settings read as
// the analytics service starts (then its dependency check asked for, one event sent and a few
// frames run). A missing or bad value
// is an error and a default; a crash, a sanitizer report or an exception is a finding.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.hpp"
#include "frontend/WebLinks.hpp"
#include "platform/analyticssdk/AnalyticsService.hpp"
#include "platform/analyticssdk/AppAnalytics.hpp"
#include "platform/engine/core/Engine.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const rr::fuzz::Input input;
    const std::filesystem::path content = rr::fuzz::FreshFolder("content");
    rr::fuzz::WriteFile(content / rr::WebLinks::kFile, rr::fuzz::AsText(data, size));

    for (const rr::WebPage page : {rr::WebPage::PrivacyPolicy, rr::WebPage::RateApp, rr::WebPage::MoreApps}) {
        std::string error;
        const std::optional<std::string> address = rr::WebLinks::Address(page, content, error);
        if (!address && error.empty()) {
            std::fprintf(stderr, "a web address was refused without a reason\n");
            std::abort();
        }
    }

    rr::EngineSettings settings;
    settings.contentDir = content;
    rr::Engine engine(settings);
    if (rr::AnalyticsService::Current("fuzz") == nullptr) return 0;
    rr::AppAnalytics::CheckAndFixDependencies([](rr::DependencyStatus) {});
    rr::AppAnalytics::LogEvent("fuzz");
    engine.RunFrames(3);
    return 0;
}
