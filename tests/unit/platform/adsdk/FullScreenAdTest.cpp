// Full-screen ads of the four formats: a shown ad stays on screen until the player closes it,
// rewards come only when earned, each impression reports one paid event, a show that cannot happen
// reports why, and loaded ads expire.

#include "platform/adsdk/FullScreenAd.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdSdkFixture.hpp"

namespace rr {
namespace {

using Lines = std::vector<std::string>;

// The two formats without a reward have no "reward" entry. Value, currency and reward differ
// enough between the formats that one reported with another's settings would fail the test.
constexpr const char* kTestUnitValues = R"({"testUnits": {
    "interstitial": {"value": 25000, "currency": "USD"},
    "rewarded": {"value": 40000, "currency": "USD", "reward": {"type": "coins", "amount": 10}},
    "rewardedinterstitial": {"value": 30000, "currency": "EUR", "reward": {"type": "gems", "amount": 5}},
    "appopen": {"value": 15000, "currency": "USD"}}})";

class FullScreenAdTest : public test::AdSdkFixture {};

TEST_F(FullScreenAdTest, AShownAdStaysUntilClosedAndPaysOncePerImpression) {
    struct Case {
        AdFormat format;
        std::string paid;
        std::string reward;  // empty: the format pays none
    };
    const Case cases[] = {
        {AdFormat::Interstitial, "paid 25000 USD", ""},
        {AdFormat::Rewarded, "paid 40000 USD", "reward coins 10"},
        {AdFormat::RewardedInterstitial, "paid 30000 EUR", "reward gems 5"},
        {AdFormat::AppOpen, "paid 15000 USD", ""},
    };
    // Written once, before the first Start; the run started for each format uses the same
    // settings.
    WriteAds(kTestUnitValues);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AdFormatName(c.format)));
        // A new run for each format starts the impression count again, so the 1 expected below
        // belongs to this ad alone.
        AdNetwork& network = Start();
        const auto ad = LoadTestAd(c.format);
        ASSERT_TRUE(ad);
        Journal(*ad);
        Show(*ad);
        EXPECT_FALSE(ad->CanShowAd()) << "a shown ad can be shown again";
        // Show only queues its events; handlers run in the next frame and never inside the call.
        EXPECT_TRUE(TakeJournal().empty()) << "events inside Show";
        Frames(1);
        EXPECT_EQ(TakeJournal(), (Lines{"opened", "impression", c.paid}));
        EXPECT_EQ(network.Impressions(), 1);

        TheEngine().RunFor(30.0);
        EXPECT_EQ(network.AdOnScreen(), c.format) << "the ad left the screen on its own";
        EXPECT_TRUE(TakeJournal().empty());
        EXPECT_TRUE(network.ClickAd());
        // True only for a format that pays a reward, and only once per shown ad: the second call
        // is refused even for those.
        EXPECT_EQ(network.EarnReward(), !c.reward.empty());
        EXPECT_FALSE(network.EarnReward()) << "a reward can be earned twice";
        // The click and the reward wait for the same frame and arrive in the order in which they
        // happened.
        Frames(1);
        Lines expected{"clicked"};
        if (!c.reward.empty()) expected.push_back(c.reward);
        EXPECT_EQ(TakeJournal(), expected);

        EXPECT_TRUE(network.CloseAd());
        EXPECT_EQ(network.AdOnScreen(), std::nullopt);
        EXPECT_FALSE(network.CloseAd());
        Frames(1);
        EXPECT_EQ(TakeJournal(), Lines{"closed"});
        EXPECT_EQ(network.Impressions(), 1);
    }
}

TEST_F(FullScreenAdTest, ClosingBeforeTheRewardIsEarnedPaysNoReward) {
    AdNetwork& network = Start();
    const auto ad = LoadTestAd(AdFormat::Rewarded);
    Journal(*ad);
    Show(*ad);
    Frames(1);
    // The ad is closed without EarnReward, so the journal goes straight from the paid event to
    // "closed".
    network.CloseAd();
    TheEngine().RunFor(1.0);
    EXPECT_EQ(TakeJournal(), (Lines{"opened", "impression", "paid 1000 USD", "closed"}));
}

TEST_F(FullScreenAdTest, AShowThatCannotHappenReportsWhy) {
    AdNetwork& network = Start();
    const auto first = LoadTestAd(AdFormat::Interstitial);
    const auto second = LoadTestAd(AdFormat::Rewarded);
    Journal(*first);
    Journal(*second);

    Show(*first);
    // Shown in the same frame as the first, so it is refused. Both ads write to one journal, and
    // the refusal follows the first ad's events there.
    Show(*second);
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"opened", "impression", "paid 1000 USD",
                                    "failed 5 Another full-screen ad is on screen."}));
    network.CloseAd();
    Frames(1);
    TakeJournal();
    // Closing does not make a shown ad fresh again: one load allows one successful show.
    Show(*first);
    Frames(1);
    EXPECT_EQ(TakeJournal(), Lines{"failed 1 The ad has already been shown; load a new one."});

    // While the app is paused a show is refused, but the failure is still delivered in the next
    // frame.
    TheEngine().SetApplicationPaused(true);
    Show(*second);
    Frames(1);
    EXPECT_EQ(TakeJournal(), Lines{"failed 3 The app is not in the foreground."});
    TheEngine().SetApplicationPaused(false);

    // The player's "show fails": the next show when nothing is on screen, else the ad on screen.
    network.FailShow("Renderer lost.");
    Show(*second);
    Frames(1);
    EXPECT_EQ(TakeJournal(), Lines{"failed 0 Renderer lost."});
    // This ad has now been refused three times, with codes 5, 3 and 0, and can still be shown.
    // Only a show that reaches the screen uses it up.
    EXPECT_TRUE(second->CanShowAd()) << "a failed show used the ad up";
    Show(*second);
    Frames(1);
    TakeJournal();
    network.FailShow("Video decoder failed.");
    // The ad leaves the screen inside FailShow, while its handler hears of the failure in the next
    // frame. No "closed" event follows, and CloseAd finds nothing to close.
    EXPECT_EQ(network.AdOnScreen(), std::nullopt);
    Frames(1);
    EXPECT_EQ(TakeJournal(), Lines{"failed 0 Video decoder failed."});
    EXPECT_FALSE(network.CloseAd());
}

TEST_F(FullScreenAdTest, PaidValuesKeepAllSixtyFourBits) {
    AdNetwork& network = Start();
    const auto ad = LoadTestAd(AdFormat::Interstitial);  // loaded before the value is set
    std::vector<AdValue> paid;
    ad->OnAdPaid().Add([&](const AdValue& v) { paid.push_back(v); });
    // 2^32 + 5 is 4294967301; cut to 32 bits it would arrive as 5. Setting it after the load also
    // shows that the value is not fixed when the ad loads.
    network.SetPaidValue(AdFormat::Interstitial, (std::int64_t{1} << 32) + 5, "EUR");
    Show(*ad);
    Frames(1);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0], (AdValue{4294967301, "EUR", AdValue::Precision::Estimated}));
}

TEST_F(FullScreenAdTest, LoadedAdsExpire) {
    struct Case {
        AdFormat format;
        double lifeSeconds;
    };
    const Case cases[] = {{AdFormat::AppOpen, 4 * 3600.0},
                          {AdFormat::Interstitial, 3600.0},
                          {AdFormat::Rewarded, 3600.0},
                          {AdFormat::RewardedInterstitial, 3600.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AdFormatName(c.format)));
        Start();
        // Loaded by hand instead of through LoadTestAd, because the test needs to know the exact
        // frame of delivery.
        auto answer = Load(c.format, std::string(TestAdUnitId(c.format)));
        Frames(31);  // delivered at the start of frame 31, which is when the ad's life begins
        ASSERT_TRUE(answer->ad);
        const std::shared_ptr<FullScreenAd> ad = answer->ad;
        Journal(*ad);
        // Frames of one second keep the wait short: an hour takes 3600 of them instead of 216000
        // at sixty a second.
        TheEngine().SetFrameSeconds(1.0);
        // For a life of 3600 s this stops at 3599, where the ad can still be shown. Two more
        // frames bring it to 3601, past the end.
        TheEngine().RunFor(c.lifeSeconds - 1.0);
        EXPECT_TRUE(ad->CanShowAd()) << "expired a second early";
        Frames(2);
        EXPECT_FALSE(ad->CanShowAd()) << "still showable a second after its life";
        TheEngine().SetFrameSeconds(1.0 / 60.0);
        // An expired ad reports through its failed event, unlike a destroyed one, which only logs
        // an error.
        Show(*ad);
        Frames(1);
        EXPECT_EQ(TakeJournal(), Lines{"failed 4 The ad has expired; load a new one."});
    }
}

TEST_F(FullScreenAdTest, ADestroyedAdRaisesNothingAndLeavesTheScreen) {
    AdNetwork& network = Start();
    const auto ad = LoadTestAd(AdFormat::Rewarded);
    Journal(*ad);
    Show(*ad);
    Frames(1);
    TakeJournal();
    // The reward is earned but not yet delivered. Destroy comes before the frame that would
    // deliver it, so it has to be dropped.
    network.EarnReward();
    ad->Destroy();
    EXPECT_EQ(network.AdOnScreen(), std::nullopt);
    EXPECT_FALSE(ad->CanShowAd());
    Frames(1);
    EXPECT_TRUE(TakeJournal().empty()) << "a destroyed ad paid its reward";
    Log::ClearCapture();
    Show(*ad);
    EXPECT_EQ(ErrorLines(), Lines{"RewardedAd.Show: the ad was destroyed; nothing is shown"});
}

TEST_F(FullScreenAdTest, ARewardForAComponentThatIsGoneIsNotPaid) {
    AdNetwork& network = Start();
    const auto loaded = LoadTestAd(AdFormat::RewardedInterstitial);
    // The loader returns the common base type, while the Show that takes a reward callback belongs
    // to the concrete ad.
    auto* ad = dynamic_cast<RewardedInterstitialAd*>(loaded.get());
    ASSERT_TRUE(ad);
    test::AdOwner& owner = MakeOwner();
    int rewards = 0;
    // Both callbacks are bound to the owner and raise the same counter, so a final 0 means that
    // neither ran once the owner was gone.
    ad->Show(AdCallback<Reward>::Bind(owner, [&](const Reward&) { ++rewards; }));
    ad->OnAdFullScreenContentClosed().Add(AdCallback<>::Bind(owner, [&] { ++rewards; }));
    Frames(1);
    TheEngine().Destroy(owner.GetGameObject());  // the level scene was left under the ad
    // Gives the destruction a frame to take effect before the reward is earned.
    Frames(1);
    network.EarnReward();
    network.CloseAd();
    Frames(2);
    EXPECT_EQ(rewards, 0);
}

TEST_F(FullScreenAdTest, AnAdOutlivingItsRunCannotBeShown) {
    Start();
    const auto ad = LoadTestAd(AdFormat::AppOpen);
    // The pointer keeps the ad object alive past its run, but the ad cannot be shown in the new
    // one; Show logs an error instead.
    Start();  // the next run of the app
    EXPECT_FALSE(ad->CanShowAd());
    Log::ClearCapture();
    Show(*ad);
    EXPECT_EQ(ErrorLines(),
              Lines{"AppOpenAd.Show: the run this ad was loaded in has ended; nothing is shown"});
}

}  // namespace
}  // namespace rr
