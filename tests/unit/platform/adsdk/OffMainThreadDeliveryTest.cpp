// With the main-thread option off, the ad network answers loads and raises every ad event on its
// own thread, and handlers there call the SDK again (load the next ad, update consent) as games
// do. The main thread waits while they run, so what they write is the main thread's to read after
// the frame. This test also runs under ThreadSanitizer (the tsan preset), which must find no race.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AdSdkFixture.hpp"
#include "platform/adsdk/ConsentInformation.hpp"

namespace rr {
namespace {

using Lines = std::vector<std::string>;

// Rounds of loads and shows: enough for the thread to be started, woken and handed batches many
// times, with the main thread's work in between.
constexpr int kRounds = 8;

class OffMainThreadDeliveryTest : public test::AdSdkFixture {
protected:
    /// `event`, and whether it ran on the network thread; only the network thread is expected.
    void Note(const std::string& event) {
        m_events.push_back(event);
        if (!AdNetwork::IsNetworkThread()) m_onMainThread.push_back(event);
    }
    Lines TakeEvents() { return std::exchange(m_events, {}); }

    void Watch(FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened().Add([this] { Note("opened"); });
        ad.OnAdImpressionRecorded().Add([this] { Note("impression"); });
        ad.OnAdPaid().Add([this](const AdValue&) { Note("paid"); });
        ad.OnAdClicked().Add([this] { Note("clicked"); });
        ad.OnAdFullScreenContentClosed().Add([this] { Note("closed"); });
        ad.OnAdFullScreenContentFailed().Add([this](const AdError& e) { Note("failed " + e.Message()); });
    }

    Lines m_events;
    Lines m_onMainThread;
};

TEST_F(OffMainThreadDeliveryTest, FullScreenAdsLoadShowAndReloadFromTheNetworkThread) {
    AdNetwork& network = Start(1, /*mainThreadEvents=*/false);
    const std::thread::id mainThread = std::this_thread::get_id();
    const AdFormat formats[] = {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial,
                                AdFormat::AppOpen};
    for (int round = 0; round < kRounds; ++round) {
        for (const AdFormat format : formats) {
            SCOPED_TRACE(std::string(AdFormatName(format)) + " round " + std::to_string(round));
            const std::string unit(TestAdUnitId(format));
            const auto answer = Load(format, unit);
            TheEngine().RunFor(0.6);
            ASSERT_TRUE(answer->answered && answer->ad);
            EXPECT_NE(answer->thread, mainThread);

            // The next ad is asked for from the closed handler, on the network thread.
            std::shared_ptr<test::LoadAnswer> next;
            Watch(*answer->ad);
            answer->ad->OnAdFullScreenContentClosed().Add([&] { next = Load(format, unit); });
            Show(*answer->ad);
            Frames(2);
            EXPECT_EQ(network.AdOnScreen(), format);
            const bool rewarded = format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
            EXPECT_EQ(network.EarnReward(), rewarded);
            EXPECT_TRUE(network.ClickAd());
            EXPECT_TRUE(network.CloseAd());
            Frames(2);
            EXPECT_EQ(TakeEvents(), (Lines{"opened", "impression", "paid", "clicked", "closed"}));
            EXPECT_FALSE(network.AdOnScreen());

            ASSERT_TRUE(next) << "the closed handler did not run";
            TheEngine().RunFor(0.6);
            EXPECT_TRUE(next->answered && next->ad) << "the load asked for on the network thread";
            EXPECT_NE(next->thread, mainThread);
        }
    }
    EXPECT_EQ(network.Impressions(), kRounds * 4);
    EXPECT_EQ(m_onMainThread, Lines{});
    EXPECT_EQ(ErrorLines(), Lines{});
}

TEST_F(OffMainThreadDeliveryTest, RewardsBannersAndConsentComeOnTheNetworkThread) {
    AdNetwork& network = Start(1, /*mainThreadEvents=*/false);
    // Started as the game starts it: consent updated from the SDK's completion handler.
    bool consented = false;
    MobileAds::Initialize([&](const std::optional<InitializationStatus>& status) {
        Note(status ? "initialized" : "initialization failed");
        ConsentInformation::Update({}, [&](const std::optional<FormError>& error) {
            Note(error ? "consent failed" : "consent updated");
            consented = ConsentInformation::CanRequestAds();
        });
    });
    TheEngine().RunFor(1.0);
    EXPECT_EQ(TakeEvents(), (Lines{"initialized", "consent updated"}));
    EXPECT_TRUE(consented);

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto rewarded = LoadTestAd(AdFormat::Rewarded);
        ASSERT_TRUE(rewarded);
        int rewards = 0;
        if (auto* ad = dynamic_cast<RewardedAd*>(rewarded.get())) ad->Show([&](const Reward&) {
            Note("reward");
            ++rewards;
        });
        Frames(2);
        EXPECT_TRUE(network.EarnReward());
        EXPECT_TRUE(network.CloseAd());
        Frames(2);
        EXPECT_EQ(rewards, 1);
        EXPECT_EQ(TakeEvents(), Lines{"reward"});

        const auto banner = Load(AdFormat::Banner, std::string(TestAdUnitId(AdFormat::Banner)));
        banner->banner->OnAdClicked().Add([this] { Note("banner clicked"); });
        banner->banner->OnAdFullScreenContentClosed().Add([this] { Note("banner page closed"); });
        TheEngine().RunFor(0.6);
        ASSERT_TRUE(banner->answered);
        EXPECT_FALSE(banner->error);
        EXPECT_EQ(network.BannersOnDisplay(), 1);
        EXPECT_TRUE(network.ClickAd());
        Frames(2);
        EXPECT_TRUE(network.CloseAd());
        Frames(2);
        banner->banner->Destroy();
        Frames(2);
        EXPECT_EQ(TakeEvents(), (Lines{"banner clicked", "banner page closed"}));
        EXPECT_EQ(network.BannersOnDisplay(), 0);
    }
    EXPECT_EQ(m_onMainThread, Lines{});
    EXPECT_EQ(ErrorLines(), Lines{});
}

}  // namespace
}  // namespace rr
