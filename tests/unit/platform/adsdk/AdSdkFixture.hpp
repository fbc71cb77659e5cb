#pragma once
// Shared by the ad SDK tests: a fresh content and data folder per test, runs of the app over them
// (an engine whose ad network reads the test's ads.json), loads of every format that record the
// network's answer, and a journal of an ad's events.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/adsdk/AdNetwork.hpp"
#include "platform/adsdk/AppOpenAd.hpp"
#include "platform/adsdk/BannerView.hpp"
#include "platform/adsdk/InterstitialAd.hpp"
#include "platform/adsdk/MobileAds.hpp"
#include "platform/adsdk/RewardedAd.hpp"
#include "platform/adsdk/RewardedInterstitialAd.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"

namespace rr::test {

/// A component that only owns handlers, to show what happens once it is gone.
class AdOwner : public Component {};

/// What the network answered to one load.
struct LoadAnswer {
    bool answered = false;
    std::shared_ptr<FullScreenAd> ad;    // full-screen formats, when filled
    std::shared_ptr<BannerView> banner;  // banners: the view, whatever the answer
    std::optional<AdError> error;
    std::uint64_t frame = 0;  // frames completed when the answer ran
    std::thread::id thread;
};

class AdSdkFixture : public testing::Test {
protected:
    AdSdkFixture() {
        Log::ClearCapture();
        std::string pattern = (std::filesystem::temp_directory_path() / "roadrules-adsdk-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_folder = pattern;
        EXPECT_FALSE(m_folder.empty()) << "no temporary folder";
        std::filesystem::create_directories(Content());
    }
    ~AdSdkFixture() override {
        m_engine.reset();
        std::error_code ignored;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
    }

    std::filesystem::path Content() const { return m_folder / "content"; }
    std::filesystem::path Data() const { return m_folder / "data"; }
    void WriteAds(const std::string& json) const { std::ofstream(Content() / "ads.json") << json; }

    /// A new run of the app over the same folders, with the main-thread option as the game sets it
    /// unless told otherwise; `personWatches` as in a window.
    AdNetwork& Start(std::uint64_t seed = 1, bool mainThreadEvents = true, bool personWatches = false) {
        m_engine.reset();
        EngineSettings settings;
        settings.contentDir = Content();
        settings.dataDir = Data();
        settings.seed = seed;
        settings.personWatches = personWatches;
        m_engine.emplace(settings);
        AdNetwork* network = AdNetwork::Current("test");
        if (!network) throw std::runtime_error("no ad network");
        MobileAds::SetRaiseAdEventsOnMainThread(mainThreadEvents);
        return *network;
    }
    Engine& TheEngine() { return *m_engine; }
    AdNetwork& Network() { return *AdNetwork::Current("test"); }
    void Frames(int count) { m_engine->RunFrames(static_cast<std::uint64_t>(count)); }

    /// A component in a scene of its own, to own handlers.
    AdOwner& MakeOwner() {
        auto scene = std::make_unique<Scene>("Ads", 0);
        AdOwner& owner = scene->CreateObject("Owner").AddComponent<AdOwner>();
        m_engine->SetActiveScene(std::move(scene));
        return owner;
    }

    /// Loads `adUnitId` as an ad of `format`; the answer is recorded when it comes.
    std::shared_ptr<LoadAnswer> Load(AdFormat format, const std::string& adUnitId) {
        auto answer = std::make_shared<LoadAnswer>();
        Engine* engine = &*m_engine;
        // Weak: the answer owns the banner, whose handlers hold these.
        auto note = [weak = std::weak_ptr<LoadAnswer>(answer), engine](std::optional<AdError> error) {
            const std::shared_ptr<LoadAnswer> a = weak.lock();
            if (!a) return;
            a->answered = true;
            a->error = std::move(error);
            a->frame = engine->Clock().frameCount;
            a->thread = std::this_thread::get_id();
        };
        auto fullScreen = [weak = std::weak_ptr<LoadAnswer>(answer), note](
                              const auto& ad, const std::optional<AdError>& error) {
            if (const std::shared_ptr<LoadAnswer> a = weak.lock()) a->ad = ad;
            note(error);
        };
        switch (format) {
            case AdFormat::Banner: {
                answer->banner = BannerView::Create(adUnitId, AdSize::Banner(), AdPosition::Top);
                answer->banner->OnBannerAdLoaded().Add([note] { note(std::nullopt); });
                answer->banner->OnBannerAdLoadFailed().Add([note](const AdError& e) { note(e); });
                answer->banner->LoadAd({});
                break;
            }
            case AdFormat::Interstitial:
                InterstitialAd::Load(adUnitId, {}, fullScreen);
                break;
            case AdFormat::Rewarded:
                RewardedAd::Load(adUnitId, {}, fullScreen);
                break;
            case AdFormat::RewardedInterstitial:
                RewardedInterstitialAd::Load(adUnitId, {}, fullScreen);
                break;
            case AdFormat::AppOpen:
                AppOpenAd::Load(adUnitId, {}, fullScreen);
                break;
        }
        return answer;
    }

    /// A loaded full-screen ad of a test unit, after the default latency.
    std::shared_ptr<FullScreenAd> LoadTestAd(AdFormat format) {
        const auto answer = Load(format, std::string(TestAdUnitId(format)));
        m_engine->RunFor(0.6);
        EXPECT_TRUE(answer->ad) << AdFormatName(format) << " did not load";
        return answer->ad;
    }

    /// Every event of `ad` from now on, as a line in `m_journal`.
    void Journal(FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened().Add([this] { m_journal.push_back("opened"); });
        ad.OnAdImpressionRecorded().Add([this] { m_journal.push_back("impression"); });
        ad.OnAdPaid().Add([this](const AdValue& v) {
            m_journal.push_back("paid " + std::to_string(v.value) + " " + v.currencyCode);
        });
        ad.OnAdClicked().Add([this] { m_journal.push_back("clicked"); });
        ad.OnAdFullScreenContentClosed().Add([this] { m_journal.push_back("closed"); });
        ad.OnAdFullScreenContentFailed().Add([this](const AdError& e) {
            m_journal.push_back("failed " + std::to_string(e.Code()) + " " + e.Message());
        });
    }
    void Journal(BannerView& view) {
        view.OnBannerAdLoaded().Add([this] { m_journal.push_back("loaded"); });
        view.OnBannerAdLoadFailed().Add(
            [this](const AdError& e) { m_journal.push_back("load failed " + e.Message()); });
        view.OnAdImpressionRecorded().Add([this] { m_journal.push_back("impression"); });
        view.OnAdPaid().Add([this](const AdValue& v) {
            m_journal.push_back("paid " + std::to_string(v.value) + " " + v.currencyCode);
        });
        view.OnAdClicked().Add([this] { m_journal.push_back("clicked"); });
        view.OnAdFullScreenContentOpened().Add([this] { m_journal.push_back("opened"); });
        view.OnAdFullScreenContentClosed().Add([this] { m_journal.push_back("closed"); });
    }

    /// Shows a full-screen ad of any format; rewards go to the journal.
    void Show(FullScreenAd& ad) {
        auto reward = [this](const Reward& r) {
            m_journal.push_back("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
        };
        if (auto* a = dynamic_cast<InterstitialAd*>(&ad)) a->Show();
        if (auto* a = dynamic_cast<AppOpenAd*>(&ad)) a->Show();
        if (auto* a = dynamic_cast<RewardedAd*>(&ad)) a->Show(reward);
        if (auto* a = dynamic_cast<RewardedInterstitialAd*>(&ad)) a->Show(reward);
    }

    /// The journal since the last call, cleared.
    std::vector<std::string> TakeJournal() { return std::exchange(m_journal, {}); }

    /// The error lines captured since the fixture began.
    static std::vector<std::string> ErrorLines() {
        std::vector<std::string> lines;
        for (const LogLine& line : Log::Captured())
            if (line.level == LogLevel::Error) lines.push_back(line.text);
        return lines;
    }

private:
    std::filesystem::path m_folder;
    std::optional<Engine> m_engine;
    std::vector<std::string> m_journal;
};

}  // namespace rr::test
