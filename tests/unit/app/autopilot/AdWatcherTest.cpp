// The autopilot's player in front of an ad: every full-screen format stays up for the player's
// moment of real time and is closed, a rewarded one only after its reward has been earned (once),
// ads shown one after another are each seen, game time frozen does not hold the player, and a
// consent form is accepted.

#include "app/autopilot/AdWatcher.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/adsdk/AdSdkFixture.hpp"
#include "platform/adsdk/ConsentForm.hpp"
#include "platform/adsdk/ConsentInformation.hpp"
#include "platform/adsdk/ConsentService.hpp"
#include "platform/engine/core/Time.hpp"

namespace rr {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class AdWatcherTest : public test::AdSdkFixture {
protected:
    /// Frames with the watcher looking before each, until the screen is clear or `limit` real
    /// seconds have passed; returns the real seconds it took.
    double WatchUntilClear(AdWatcher& watcher, double limit = 10.0) {
        const double begun = TheEngine().Clock().realTime;
        while (watcher.Act(Network(), TheEngine().Clock().realTime)) {
            if (TheEngine().Clock().realTime - begun > limit) break;
            TheEngine().RunFrame();
        }
        return TheEngine().Clock().realTime - begun;
    }
    int rewards = 0;
    void ShowCountingRewards(FullScreenAd& ad) {
        auto reward = [this](const Reward&) { ++rewards; };
        if (auto* a = dynamic_cast<InterstitialAd*>(&ad)) a->Show();
        if (auto* a = dynamic_cast<AppOpenAd*>(&ad)) a->Show();
        if (auto* a = dynamic_cast<RewardedAd*>(&ad)) a->Show(reward);
        if (auto* a = dynamic_cast<RewardedInterstitialAd*>(&ad)) a->Show(reward);
    }
};

TEST_F(AdWatcherTest, EachFormatIsClosedAfterItsMomentAndRewardedOnesPayOnce) {
    struct Case {
        AdFormat format;
        double closedAfter;  // real seconds from the show
        int rewards;
    };
    const Case cases[] = {
        {AdFormat::Interstitial, 1.5, 0},
        {AdFormat::AppOpen, 1.5, 0},
        {AdFormat::Rewarded, 3.0, 1},
        {AdFormat::RewardedInterstitial, 3.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AdFormatName(c.format)));
        AdNetwork& network = Start();
        rewards = 0;
        const auto ad = LoadTestAd(c.format);
        ASSERT_TRUE(ad);
        ShowCountingRewards(*ad);
        // A level's fail panel freezes game time; the player's moment is real time.
        Time::SetTimeScale(0.0f);
        AdWatcher watcher;
        const double took = WatchUntilClear(watcher);
        EXPECT_NEAR(took, c.closedAfter, 2.5 * kFrame);
        EXPECT_EQ(network.AdOnScreen(), std::nullopt);
        Frames(3);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(watcher.RewardsEarned(), c.rewards);
        EXPECT_EQ(watcher.Seen(c.format), 1);
        EXPECT_EQ(watcher.SeenInAll(), 1);
    }
}

TEST_F(AdWatcherTest, AnAdShownRightAfterAnotherIsSeenAsANewOne) {
    Start();
    const auto first = LoadTestAd(AdFormat::Interstitial);
    const auto second = LoadTestAd(AdFormat::Interstitial);
    ASSERT_TRUE(first && second);
    AdWatcher watcher;
    EXPECT_FALSE(watcher.Act(Network(), TheEngine().Clock().realTime)) << "a clear screen is covered";
    // The second is shown as the first one's close is reported, in the frame after the close.
    first->OnAdFullScreenContentClosed().Add([&] { ShowCountingRewards(*second); });
    ShowCountingRewards(*first);
    WatchUntilClear(watcher);
    Frames(1);
    EXPECT_EQ(Network().AdOnScreen(), AdFormat::Interstitial);
    EXPECT_NEAR(WatchUntilClear(watcher), 1.5, 2.5 * kFrame);
    EXPECT_EQ(watcher.Seen(AdFormat::Interstitial), 2);
}

TEST_F(AdWatcherTest, AConsentFormIsAcceptedAfterItIsRead) {
    AdNetwork& network = Start();
    network.Consent().SetRegion(ConsentRegion::Eea);
    ConsentInformation::Update({}, [](const std::optional<FormError>&) {});
    TheEngine().RunFor(0.25);
    std::optional<std::string> answer;
    ConsentForm::LoadAndShowConsentFormIfRequired(
        [&](const std::optional<FormError>& e) { answer = e ? e->Message() : "none"; });
    TheEngine().RunFor(0.25);
    ASSERT_TRUE(network.Consent().FormOnScreen());

    AdWatcher watcher;
    EXPECT_NEAR(WatchUntilClear(watcher), 1.0, 2.5 * kFrame);
    Frames(3);
    EXPECT_EQ(answer, "none");
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(watcher.FormsAnswered(), 1);
    EXPECT_EQ(watcher.SeenInAll(), 0);
}

}  // namespace
}  // namespace rr
