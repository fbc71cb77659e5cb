// The ads facade against the real ad manager and the simulated network: the shared instance and
// what creation hands the manager, the named banner slots and the banner state table, the
// ads-removed switch, interstitials, the rewarded fallback, the loading countdowns, and slot
// indices that the tables do not have.

#include <string>
#include <vector>

#include "FacadeFixture.hpp"
#include "platform/engine/core/Callback.hpp"
#include "platform/engine/core/Time.hpp"
#include "platform/text/TextField.hpp"

namespace rr::test {
namespace {

using Shortcut = void (AdsController::*)();

// The helpers read the manager's slot arrays and the simulated network's counters directly, so a
// test sees what the facade caused and not what it reports. The start sequence already loads ads,
// so tests of request counts take a baseline first and compare the difference.
class FacadeTest : public FacadeFixture {
protected:
    /// Counts the runs of the two callbacks the facade is given.
    struct Calls {
        int reward = 0;
        int failed = 0;
    };
    // The callback holds a reference to the caller's counter and is bound to the facade as its
    // owner. The Calls object must therefore stay alive for as long as frames may still deliver
    // the callback.
    Callback Reward(Calls& calls) {
        return Callback::Bind(Facade(), [&calls] { ++calls.reward; });
    }
    Callback Failed(Calls& calls) {
        return Callback::Bind(Facade(), [&calls] { ++calls.failed; });
    }

    // This is a running total for the format, not the number of loads in flight.
    int Requests(AdFormat format) { return Network().LoadRequests(format); }
    // The network returns an optional format, and an empty optional equals no format, so this is
    // false when nothing is on screen.
    bool OnScreen(AdFormat format) { return Network().AdOnScreen() == format; }
    // The index is not checked, so the slot must exist and the manager must have built its arrays.
    // The result is null for a slot with no view, as after DestroyBanner_Admob.
    BannerView* View(int slot) { return Manager()._bannerViews[static_cast<std::size_t>(slot)].get(); }
    bool BannerLoaded(int slot) { return Manager()._bannerLoaded[static_cast<std::size_t>(slot)]; }
    // This is the manager's record that the slot should be visible. It is separate from the loaded
    // flag: hiding clears it while the view stays in place.
    bool BannerWanted(int slot) { return Manager()._bannerShowing[static_cast<std::size_t>(slot)]; }
    std::string Display() { return Get<TextField>("display").GetText(); }
    bool Shown(std::string_view id) { return Object(id).ActiveSelf(); }
};

// --- creation ----------------------------------------------------------------------------------

TEST_F(FacadeTest, CreationPublishesItselfKeepsItsObjectAndDecidesTheTestMode) {
    for (bool testMode : {true, false}) {
        SCOPED_TRACE(testMode);
        AdTables tables;
        tables.testMode = testMode;
        Load(AdObjects(tables));
        EXPECT_EQ(AdsController::Instance.Get(), &Facade());
        EXPECT_EQ(Object("ads").GetScene(), &TheEngine().PersistentScene());
        // No frame has run yet, so the value can only have been handed over while the facade was
        // being created.
        EXPECT_EQ(Manager()._TestMode, testMode);  // before the manager's start sequence reads it
        Frames(1);
        // One frame is enough for the start sequence to read the flag and choose the ad ids from
        // it.
        EXPECT_EQ(Manager().InterstitialAdId.at(0), testMode ? "ca-app-pub-3940256099942544/1033173712" : "");
        EXPECT_FALSE(Shown("canvas"));
        EXPECT_FALSE(Shown("timer"));
        EXPECT_TRUE(TheEngine().ScreenNeverSleep());
        TheEngine().Quit();
        // The sleep setting is read from the engine that has just quit, so this check has to come
        // before NewRun replaces it.
        EXPECT_FALSE(TheEngine().ScreenNeverSleep());
        NewRun();
    }
}

// The first facade lives in the persistent scene, so it is still there when the second Load
// replaces the active scene and brings in its rival.
TEST_F(FacadeTest, ASecondFacadeRemovesItsObjectButStillHandsItsManagerTheTestMode) {
    Load(AdObjects({}));
    AdsController* first = &Facade();
    // The two flags differ on purpose: the manager starts with true and its facade carries false.
    // Finding false on the manager afterwards proves that the second facade handed its value over
    // before it was removed.
    Load(
        R"({"id": "ads2", "components": [{"type": "AdsController", "TestMode": false, "_admobManager": "admob2"}]},
            {"id": "admob2", "components": [{"type": "AdmobManager", "_TestMode": true}]})");
    EXPECT_EQ(AdsController::Instance.Get(), first);
    EXPECT_FALSE(Get<AdmobManager>("admob2")._TestMode);
    // The removal of the duplicate is looked for one frame later, while the hand-over above is
    // already visible straight after loading.
    Frames(1);
    EXPECT_EQ(TheEngine().ActiveScene()->FindById("ads2"), nullptr);
    EXPECT_EQ(AdsController::Instance.Get(), first);  // and it survived the scene change
}

TEST_F(FacadeTest, AdsRemovedIsReadFromThePreferenceAtCreation) {
    struct Case {
        // An empty value means that the key is absent, which is a different case from a stored 0.
        std::optional<int> stored;
        bool removed;
    };
    // Only the exact value 1 removes ads. A stored 2 leaves them on, so the preference is not
    // treated as "anything but zero".
    for (const Case& c : {Case{{}, false}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        SCOPED_TRACE(c.stored.value_or(-1));
        // The preference has to be in place before Load, because the facade reads it while it is
        // being created.
        if (c.stored)
            TheEngine().Prefs().SetInt("AdsRemoved", *c.stored);
        else
            TheEngine().Prefs().DeleteKey("AdsRemoved");
        Load(R"({"id": "solo", "components": [{"type": "AdsController"}]})");
        EXPECT_EQ(Get<AdsController>("solo")._adsRemoved, c.removed);
        NewRun();
    }
}

TEST_F(FacadeTest, WithoutAManagerEveryRequestIsSkippedAfterOneErrorLine) {
    Load(R"({"id": "ads", "name": "Ads", "components": [{"type": "AdsController"}]})");
    EXPECT_EQ(
        Lines(LogLevel::Error),
        std::vector<std::string>{
            "AdsController on Ads: _admobManager is not set; every ad request of this facade is skipped"});
    Calls calls;
    Facade().ShowBanner_Top();
    Facade().HideAllBanners();
    Facade().ShowInterstitialAd_Admob();
    Facade().ShowInterstitialAd_Loading_Admob();
    Facade().ShowRewardedAd_Admob(Reward(calls), Failed(calls));
    Facade().ShowRewardedAd_Loading_Admob(Reward(calls), Failed(calls));
    Frames(2);
    // The two counters are added because neither may run: without a manager a caller hears nothing
    // back, not even through the failure callback.
    EXPECT_EQ(calls.reward + calls.failed, 0);
    // The one line is the error from creation. The six requests above add none of their own.
    EXPECT_EQ(Lines().size(), 1u);
}

// --- banners -----------------------------------------------------------------------------------

TEST_F(FacadeTest, NamedBannerPositionsDriveTheirSlots) {
    // Pairs a show shortcut with its hide shortcut and the slot that both must reach, so a
    // shortcut wired to the wrong slot fails in its own row.
    struct Case {
        Shortcut show;
        Shortcut hide;
        int slot;
    };
    StartAds();
    for (const Case& c :
         {Case{&AdsController::ShowBanner_Top, &AdsController::HideBanner_Top, 0},
          Case{&AdsController::ShowBanner_TopLeft, &AdsController::HideBanner_TopLeft, 1},
          Case{&AdsController::ShowBanner_MrectBottomLeft, &AdsController::HideBanner_MrectBottomLeft, 2}}) {
        SCOPED_TRACE(c.slot);
        (Facade().*c.show)();
        // The load is answered only after some simulated time, so visibility can be checked only
        // once the slot reports that it has loaded.
        ASSERT_TRUE(RunUntil([&] { return BannerLoaded(c.slot); }));
        EXPECT_TRUE(BannerWanted(c.slot));
        EXPECT_TRUE(View(c.slot)->IsVisible());
        // Each pass hides its banner before the next begins, so a count above one would mean that
        // another slot had been shown as well.
        EXPECT_EQ(Network().BannersOnDisplay(), 1);  // only this slot
        (Facade().*c.hide)();
        EXPECT_FALSE(BannerWanted(c.slot));
        // The view is still used here after the hide, so hiding must keep the object and only make
        // it invisible.
        EXPECT_FALSE(View(c.slot)->IsVisible());
    }
}

// One slot goes through loading, showing, hidden and destroyed, and only the first and the last
// state may cost a request.
TEST_F(FacadeTest, ShowingABannerSlotFollowsItsState) {
    StartAds();
    // Loading: a second show asks for nothing new, and the banner is shown once it has loaded.
    Facade().ShowBanner_Top();
    // The baseline is taken after the first show and so includes its load. The one extra request
    // at the end therefore belongs to the destroyed slot alone.
    const int requests = Requests(AdFormat::Banner);
    Facade().ShowBanner_Top();
    EXPECT_EQ(Requests(AdFormat::Banner), requests);
    ASSERT_TRUE(RunUntil([&] { return BannerLoaded(0); }));
    EXPECT_TRUE(View(0)->IsVisible());

    // Loaded and showing: nothing new either.
    Facade().ShowBanner_Top();
    EXPECT_EQ(Requests(AdFormat::Banner), requests);
    EXPECT_TRUE(View(0)->IsVisible());

    // Loaded and hidden: shown again through the manager's show, without a load.
    Facade().HideBanner_Top();
    // Clearing the capture here leaves only what the next show logs. A single "_Banner Show" line
    // then proves that the load-and-show path, which logs a different line, was not taken.
    Log::ClearCapture();
    Facade().ShowBanner_Top();
    EXPECT_TRUE(View(0)->IsVisible());
    EXPECT_EQ(Requests(AdFormat::Banner), requests);
    EXPECT_EQ(Lines(), std::vector<std::string>{Status("_Banner Show")});

    // Destroyed: the next show makes a new view and loads it.
    Facade().DestroyBanner_Admob(0);
    // A null view is what separates a destroyed slot from a hidden one, and it makes the next show
    // load again.
    EXPECT_EQ(View(0), nullptr);
    Facade().ShowBanner_Top();
    EXPECT_EQ(Requests(AdFormat::Banner), requests + 1);
}

TEST_F(FacadeTest, HideAllBannersHidesEverySlotInOrder) {
    StartAds();
    Facade().ShowBanner_Top();
    Facade().ShowBanner_MrectBottomLeft();
    // Both banners have to be on display first, or the count of zero below would hold without any
    // hiding.
    ASSERT_TRUE(RunUntil([&] { return BannerLoaded(0) && BannerLoaded(2); }));
    Log::ClearCapture();
    Facade().HideAllBanners();
    EXPECT_EQ(Network().BannersOnDisplay(), 0);
    // Three lines are expected although only slots 0 and 2 were shown: slot 1 is hidden too,
    // whatever its state.
    EXPECT_EQ(Lines(), std::vector<std::string>(3, Status("_Banner Hide")));
}

// --- ads removed ---------------------------------------------------------------------------------

TEST_F(FacadeTest, RemovedAdsSilenceBannersAndInterstitialsButNotRewardedAds) {
    // The preference is set before StartAds because the facade reads it at creation.
    TheEngine().Prefs().SetInt("AdsRemoved", 1);
    StartAds();
    const int interstitials = Requests(AdFormat::Interstitial);
    Facade().ShowBanner_Top();
    Facade().HideBanner_Top();
    Facade().HideAllBanners();
    Facade().DestroyBanner_Admob(0);
    Facade().ShowInterstitialAd_Admob();
    Facade().ShowInterstitialAd_Loading_Admob();
    // The slot never got a view, so the show was dropped before the manager could create one, not
    // merely hidden afterwards.
    EXPECT_EQ(View(0), nullptr);
    EXPECT_EQ(Requests(AdFormat::Interstitial), interstitials);
    EXPECT_FALSE(Network().AdOnScreen());
    EXPECT_FALSE(Shown("canvas"));
    // Not even the hide and destroy calls reach the manager, whose methods would have logged a
    // status line.
    EXPECT_TRUE(Lines().empty());

    Calls calls;
    // The failure callback is left out here, which the facade accepts.
    Facade().ShowRewardedAd_Admob(Reward(calls));
    EXPECT_TRUE(OnScreen(AdFormat::Rewarded));
}

// --- interstitials -------------------------------------------------------------------------------

TEST_F(FacadeTest, AnInterstitialNotLoadedIsRequestedAndALaterCallShowsIt) {
    StartAds();
    // The start sequence has already filled this slot, so it is emptied to reach the path for a
    // missing ad.
    Manager().DestroyInterstitialAd(0);
    const int requests = Requests(AdFormat::Interstitial);
    Facade().ShowInterstitialAd_Admob();
    EXPECT_EQ(Requests(AdFormat::Interstitial), requests + 1);
    // App-open ads stay allowed while the interstitial is only being requested. The flag drops
    // once a full-screen ad is really shown, as in the second call below.
    EXPECT_TRUE(Manager().canShowAppOpen);
    ASSERT_TRUE(RunUntil([&] { return Manager()._interstitialAd[0] != nullptr; }));
    EXPECT_FALSE(Network().AdOnScreen());  // nothing is shown for the first request

    Facade().ShowInterstitialAd_Admob();
    EXPECT_TRUE(OnScreen(AdFormat::Interstitial));
    EXPECT_FALSE(Manager().canShowAppOpen);
}

// --- rewarded ----------------------------------------------------------------------------------

TEST_F(FacadeTest, ARewardedAdPaysOnlyWhenTheRewardIsEarned) {
    StartAds();
    Calls calls;
    Facade().ShowRewardedAd_Admob(Reward(calls), Failed(calls));
    EXPECT_TRUE(OnScreen(AdFormat::Rewarded));
    EXPECT_FALSE(Manager().canShowAppOpen);
    // These frames give a wrongly early reward the chance to arrive: showing the ad must not pay.
    Frames(2);
    EXPECT_EQ(calls.reward, 0);
    ASSERT_TRUE(Network().EarnReward());
    Frames(2);
    EXPECT_EQ(calls.reward, 1);
    EXPECT_EQ(calls.failed, 0);
}

// Only the rewarded slot is emptied. The rewarded interstitial loaded during start is still ready
// and takes its place in the same call.
TEST_F(FacadeTest, ARewardedAdNotReadyFallsBackToAReadyRewardedInterstitial) {
    StartAds();
    Manager().DestroyRewardedlAd(0);
    const int rewardedRequests = Requests(AdFormat::Rewarded);
    Calls calls;
    Facade().ShowRewardedAd_Admob(Reward(calls), Failed(calls));
    EXPECT_EQ(Requests(AdFormat::Rewarded), rewardedRequests + 1);  // a fresh load for the rewarded slot
    EXPECT_TRUE(OnScreen(AdFormat::RewardedInterstitial));
    EXPECT_FALSE(Manager().canShowAppOpen);
    EXPECT_EQ(calls.reward, 0);
    // The reward is now earned on the fallback ad, and it has to reach the same callback that was
    // given for the rewarded one.
    ASSERT_TRUE(Network().EarnReward());
    Frames(2);
    EXPECT_EQ(calls.reward, 1);
    EXPECT_EQ(calls.failed, 0);
}

// The request goes to the other slot than in the fallback case: with both empty, only the rewarded
// interstitial is loaded and the rewarded slot is left alone.
TEST_F(FacadeTest, NeitherReadyRunsTheFailureAtOnceAndRequestsARewardedInterstitial) {
    StartAds();
    // The second pass gives no failure callback, and the request for the fallback must still go
    // out.
    for (bool withFailure : {true, false}) {
        SCOPED_TRACE(withFailure);
        // Both slots are emptied in each pass, because the request made in the first pass can fill
        // the fallback again while its second runs.
        Manager().DestroyRewardedlAd(0);
        Manager().DestroyRewarded_InterstitalAd(0);
        const int rewarded = Requests(AdFormat::Rewarded);
        const int fallback = Requests(AdFormat::RewardedInterstitial);
        Calls calls;
        if (withFailure)
            Facade().ShowRewardedAd_Admob(Reward(calls), Failed(calls));
        else
            Facade().ShowRewardedAd_Admob(Reward(calls));
        EXPECT_EQ(calls.failed, withFailure ? 1 : 0);  // before the call returned
        EXPECT_EQ(Requests(AdFormat::RewardedInterstitial), fallback + 1);
        EXPECT_EQ(Requests(AdFormat::Rewarded), rewarded);
        EXPECT_TRUE(Manager().canShowAppOpen);
        // A second is long enough for the requested ad to load, which shows that its arrival does
        // not lead to a late show or reward.
        RunFor(1.0);
        EXPECT_EQ(calls.reward, 0);
        EXPECT_FALSE(Network().AdOnScreen());
    }
}

TEST_F(FacadeTest, AnEmptyRewardedTableDoesNothingEvenWithARewardedInterstitialReady) {
    AdTables tables;
    tables.rewarded = 0;
    StartAds(tables);
    // The test needs a fallback that is ready. Without one, an empty screen would say nothing
    // about the rewarded table.
    ASSERT_NE(Manager()._rewardedIntertitialAd.at(0), nullptr);
    const int fallback = Requests(AdFormat::RewardedInterstitial);
    Calls calls;
    Facade().ShowRewardedAd_Admob(Reward(calls), Failed(calls));
    Facade().ShowRewardedAd_Loading_Admob(Reward(calls), Failed(calls));
    Facade().Test_ShowReward();
    // Six seconds outlast the default countdown of five, so a countdown started by mistake would
    // have ended and shown its ad by now.
    RunFor(6.0);
    // An empty table is not treated as a failed ad: the caller gets neither callback.
    EXPECT_EQ(calls.failed, 0);
    EXPECT_FALSE(Network().AdOnScreen());
    EXPECT_EQ(Requests(AdFormat::RewardedInterstitial), fallback);
    EXPECT_FALSE(Shown("canvas"));
    EXPECT_TRUE(Manager().canShowAppOpen);
}

// --- slots outside the tables ------------------------------------------------------------------

TEST_F(FacadeTest, SlotsOutsideTheArraysAreReportedByTheManagersGuardsAndNeverIndexed) {
    // Each row gives the table sizes, whether the manager has started, the call, and the exact
    // lines and number of failure runs expected from it.
    struct Case {
        const char* name;
        AdTables tables;
        bool started;  // false: called before the manager's start sequence built its slot arrays
        std::function<void(AdsController&, AdmobManager&, Callback failed)> call;
        std::vector<std::string> lines;
        int failedRuns;
    };
    // With one banner, index 0 is the only valid slot, so slot 2 of the bottom-left shortcut lies
    // outside the table.
    AdTables oneBanner;
    oneBanner.banners = 1;
    AdTables noFallback;
    noFallback.rewardedInterstitials = 0;
    const std::vector<Case> cases = {
        {"banner before start",
         {},
         false,
         [](AdsController& a, AdmobManager&, Callback) { a.ShowBanner_Top(); },
         {Status("_Banner LoadAndShow called "), Status("Index for _bannerViews 0 is Out of Bound")},
         0},
        {"hide before start",
         {},
         false,
         [](AdsController& a, AdmobManager&, Callback) { a.HideBanner_Top(); },
         {Status("_Banner Hide"), Status("_bannerViews 0 is Out of bound")},
         0},
        {"interstitial before start",
         {},
         false,
         [](AdsController& a, AdmobManager&, Callback) { a.ShowInterstitialAd_Admob(); },
         {Status("_interstitialAd 0 is Out of bound")},
         0},
        {"rewarded before start",
         {},
         false,
         [](AdsController& a, AdmobManager&, Callback failed) {
             // Before start this path logs nothing and runs the failure once. The countdown row
             // further down is the reverse: one line and no failure.
             a.ShowRewardedAd_Admob({}, std::move(failed));
         },
         {},
         1},
        {"banner slot beyond a table of one",
         oneBanner,
         true,
         [](AdsController& a, AdmobManager&, Callback) { a.ShowBanner_MrectBottomLeft(); },
         {Status("_Banner LoadAndShow called "), Status("Index for _bannerViews 2 is Out of Bound")},
         0},
        {"hiding and destroying outside the table",
         oneBanner,
         true,
         [](AdsController& a, AdmobManager&, Callback) {
             // With a table of one, the indices 1, -1 and 7 are all outside it, on both sides, and
             // none of them may log a line.
             a.HideBanner_TopLeft();
             a.HideBanner_Admob(-1);
             a.DestroyBanner_Admob(7);
         },
         {},
         0},
        {"rewarded countdown before start",
         {},
         false,
         [](AdsController& a, AdmobManager&, Callback failed) {
             a.ShowRewardedAd_Loading_Admob({}, std::move(failed));
         },
         {Status("Rewarded Ad 0 is Out of bound")},
         0},
        {"rewarded without a fallback table",
         noFallback,
         true,
         [](AdsController& a, AdmobManager& m, Callback failed) {
             // The rewarded slot is emptied first so that the call gets as far as the fallback,
             // whose table has no entries.
             m.DestroyRewardedlAd(0);
             a.ShowRewardedAd_Admob({}, std::move(failed));
         },
         {Status("_RewardedInterstitalAdUnit is Null")},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(AdObjects(c.tables));
        // The rows that are not started skip this wait, so their calls meet a manager whose slot
        // arrays do not exist yet.
        if (c.started) RunFor(kStartupSeconds);
        // The whole vector is kept and compared later, so a bad index that marks some other slot
        // as wanted is caught too.
        const std::vector<bool> wanted = Manager()._bannerShowing;
        Log::ClearCapture();
        Calls calls;
        c.call(Facade(), Manager(), Failed(calls));
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(calls.failed, c.failedRuns);
        EXPECT_EQ(Manager()._bannerShowing, wanted);
        NewRun();
    }
}

// --- loading countdowns ------------------------------------------------------------------------

TEST_F(FacadeTest, TheInterstitialCountdownCountsRealSecondsWithGameTimeStoppedThenShowsTheAd) {
    StartAds();
    Time::SetTimeScale(0.0f);  // whatever it was before, it is 1 afterwards
    // Both clocks are recorded so that the end can show about five seconds of real time against
    // almost no game time.
    const double startReal = TheEngine().Clock().realTime;
    const double startGame = TheEngine().Clock().gameTime;
    Facade().ShowInterstitialAd_Loading_Admob();
    EXPECT_TRUE(Shown("canvas"));
    EXPECT_TRUE(Shown("timer"));
    EXPECT_TRUE(Shown("background"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);

    std::vector<std::string> shown;
    for (int second = 0; second < 5; ++second) {
        // The display is sampled in the middle of each second, away from the moment it changes:
        // 0.5 s reads "5", 1.5 s reads "4", and 4.5 s reads "1".
        RunUntil([&] { return TheEngine().Clock().realTime >= startReal + second + 0.5; });
        shown.push_back(Display());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_FALSE(Network().AdOnScreen());

    // Sampling stopped at about 4.5 s, so a limit of one second covers the end of the countdown at
    // 5 s.
    ASSERT_TRUE(RunUntil([&] { return Network().AdOnScreen().has_value(); }, 1.0));
    EXPECT_NEAR(TheEngine().Clock().realTime - startReal, 5.0, 0.05);
    EXPECT_TRUE(OnScreen(AdFormat::Interstitial));
    EXPECT_EQ(Display(), "0");
    EXPECT_FALSE(Shown("timer"));
    EXPECT_TRUE(Shown("canvas"));  // stays behind the ad
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    // Game time may move a little because the scale returns to 1 as the countdown ends, but the
    // five seconds themselves must not count.
    EXPECT_LT(TheEngine().Clock().gameTime - startGame, 0.05);
    EXPECT_FALSE(Manager().canShowAppOpen);
}

TEST_F(FacadeTest, AnInterstitialCountdownWithoutAnAdHidesThePanelAndRequestsNothing) {
    StartAds();
    Manager().DestroyInterstitialAd(0);
    const int requests = Requests(AdFormat::Interstitial);
    Facade().ShowInterstitialAd_Loading_Admob();
    // This runs just past the five-second countdown, so the panel is checked right after it has
    // decided that there is nothing to show.
    RunFor(5.1);
    EXPECT_FALSE(Shown("canvas"));
    EXPECT_FALSE(Shown("timer"));
    EXPECT_FALSE(Network().AdOnScreen());
    // The plain interstitial call requests an ad when the slot is empty, but the countdown does
    // not.
    EXPECT_EQ(Requests(AdFormat::Interstitial), requests);
    EXPECT_TRUE(Manager().canShowAppOpen);
}

// No frame is run between either call and its checks, so anything left for a later frame would
// fail here.
TEST_F(FacadeTest, ACountdownOfZeroFinishesInTheFrameOfTheCall) {
    AdTables tables;
    tables.countdownSeconds = 0;
    StartAds(tables);

    Time::SetTimeScale(0.0f);
    Facade().ShowInterstitialAd_Loading_Admob();
    EXPECT_EQ(Display(), "0");
    EXPECT_FALSE(Shown("timer"));
    EXPECT_TRUE(Shown("canvas"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(OnScreen(AdFormat::Interstitial));
    // The interstitial has to leave the screen first, so that the empty screen checked at the end
    // speaks for the rewarded half alone.
    Network().CloseAd();
    Frames(2);

    // The rewarded countdown's load request and its show come in the same call: with nothing
    // loaded the failure path runs at once.
    Manager().DestroyRewardedlAd(0);
    Manager().DestroyRewarded_InterstitalAd(0);
    const int rewarded = Requests(AdFormat::Rewarded);
    const int fallback = Requests(AdFormat::RewardedInterstitial);
    Calls calls;
    Facade().ShowRewardedAd_Loading_Admob(Reward(calls), Failed(calls));
    EXPECT_EQ(calls.failed, 1);
    // The two requests have different sources: the countdown asks for the missing rewarded ad,
    // then the show finds nothing ready and its failure path asks for the rewarded interstitial.
    EXPECT_EQ(Requests(AdFormat::Rewarded), rewarded + 1);
    EXPECT_EQ(Requests(AdFormat::RewardedInterstitial), fallback + 1);
    EXPECT_FALSE(Network().AdOnScreen());
}

TEST_F(FacadeTest, TheRewardedCountdownRequestsAtMostTheMissingSlotThenShows) {
    struct Case {
        bool rewardedEmpty;
        bool fallbackEmpty;
        // The request fields are differences from the counts taken just before the call, not
        // totals.
        int rewardedRequests;
        int fallbackRequests;
        AdFormat shown;
    };
    StartAds();
    // When both slots are to be emptied only the rewarded one is requested, so the expected
    // requests never add up to more than one.
    for (const Case& c :
         {Case{true, true, 1, 0, AdFormat::Rewarded}, Case{true, false, 1, 0, AdFormat::Rewarded},
          Case{false, true, 0, 1, AdFormat::Rewarded}, Case{false, false, 0, 0, AdFormat::Rewarded}}) {
        SCOPED_TRACE(std::to_string(c.rewardedEmpty) + std::to_string(c.fallbackEmpty));
        if (c.rewardedEmpty) Manager().DestroyRewardedlAd(0);
        if (c.fallbackEmpty) Manager().DestroyRewarded_InterstitalAd(0);
        const int rewarded = Requests(AdFormat::Rewarded);
        const int fallback = Requests(AdFormat::RewardedInterstitial);
        Calls calls;
        Facade().ShowRewardedAd_Loading_Admob(Reward(calls), Failed(calls));
        // The counts are compared before any frame runs: the request goes out as the countdown
        // begins, which gives the ad those seconds to load.
        EXPECT_EQ(Requests(AdFormat::Rewarded) - rewarded, c.rewardedRequests);
        EXPECT_EQ(Requests(AdFormat::RewardedInterstitial) - fallback, c.fallbackRequests);
        // The limit of 5.2 s leaves a small margin over the countdown of five.
        ASSERT_TRUE(RunUntil([&] { return Network().AdOnScreen().has_value(); }, 5.2));
        EXPECT_TRUE(OnScreen(c.shown));
        EXPECT_TRUE(Shown("canvas"));  // the rewarded countdown never touches it
        EXPECT_FALSE(Shown("timer"));
        ASSERT_TRUE(Network().EarnReward());
        Network().CloseAd();
        RunFor(1.0);  // the closed slot loads again
        // The counters are read after the ad has closed and a second has passed, so a second
        // reward or a late failure would show up too.
        EXPECT_EQ(calls.reward, 1);
        EXPECT_EQ(calls.failed, 0);
    }
}

}  // namespace
}  // namespace rr::test
