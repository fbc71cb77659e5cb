// The simulated ad network: what each load is answered with, when the answer comes and on which
// thread, the SDK's start with its adapters, the app-state notifier, determinism for a seed, and
// ads.json.

#include "platform/adsdk/AdNetwork.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "AdSdkFixture.hpp"
#include "platform/adsdk/AppStateEventNotifier.hpp"
#include "platform/adsdk/ConsentInformation.hpp"
#include "platform/adsdk/MobileAds.hpp"

namespace rr {
namespace {

// Shared by several tests, so a changed value here moves their expectations: the one-second
// latency of unit/slow decides a frame number, and the share of unit/half decides how many of 40
// loads fill. A unit that names no fillRate or latencySeconds falls back on the network's
// defaults, a fill rate of 1 and 0.5 s.
constexpr const char* kUnits = R"({
  "units": {
    "unit/banner": {"format": "banner"},
    "unit/never": {"format": "interstitial", "fillRate": 0},
    "unit/down": {"format": "rewarded", "error": {"code": 2, "message": "Network error: the request timed out."}},
    "unit/slow": {"format": "appopen", "latencySeconds": 1.0},
    "unit/half": {"format": "interstitial", "fillRate": 0.5}
  }
})";

class AdNetworkTest : public test::AdSdkFixture {};

// All cases run one after another against the same network. Each load is answered before the next
// one begins, so a wrong answer can be pinned on its own case by the trace.
TEST_F(AdNetworkTest, EachLoadIsAnsweredWithAnAdOrTheNetworksError) {
    struct Case {
        AdFormat format;
        std::string adUnitId;
        int code;  // -1: filled
        std::string message;
    };
    const std::string bannerTest(TestAdUnitId(AdFormat::Banner));
    // The codes tell the outcomes apart: 1 is a request the network refuses (empty ID, unknown ID,
    // or an ID of another format), 3 is a valid request that got no ad, and 2 here is the error
    // written into the unit itself. The format check holds for the published test units as well as
    // for those from the file.
    const Case cases[] = {
        {AdFormat::Banner, bannerTest, -1, ""},
        {AdFormat::Interstitial, std::string(TestAdUnitId(AdFormat::Interstitial)), -1, ""},
        {AdFormat::Rewarded, std::string(TestAdUnitId(AdFormat::Rewarded)), -1, ""},
        {AdFormat::RewardedInterstitial, std::string(TestAdUnitId(AdFormat::RewardedInterstitial)), -1, ""},
        {AdFormat::AppOpen, std::string(TestAdUnitId(AdFormat::AppOpen)), -1, ""},
        {AdFormat::Banner, "unit/banner", -1, ""},
        {AdFormat::Interstitial, "", 1, "Invalid request: the ad unit ID is empty."},
        {AdFormat::Banner, "", 1, "Invalid request: the ad unit ID is empty."},
        {AdFormat::AppOpen, "ca-app-pub-1/2", 1,
         "Invalid request: the ad unit ID \"ca-app-pub-1/2\" is not known to the network."},
        {AdFormat::Interstitial, bannerTest, 1,
         "Invalid request: the ad unit ID \"" + bannerTest + "\" is for banner ads, not interstitial ads."},
        {AdFormat::Interstitial, "unit/banner", 1,
         "Invalid request: the ad unit ID \"unit/banner\" is for banner ads, not interstitial ads."},
        {AdFormat::Interstitial, "unit/never", 3, "No fill: the network had no ad for this request."},
        {AdFormat::Rewarded, "unit/down", 2, "Network error: the request timed out."},
    };
    WriteAds(kUnits);
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AdFormatName(c.format)) + " \"" + c.adUnitId + "\"");
        const auto answer = Load(c.format, c.adUnitId);
        // The default latency is 0.5 s, so 0.6 s leaves room for the answer to be queued and
        // delivered on a later frame.
        TheEngine().RunFor(0.6);
        ASSERT_TRUE(answer->answered);
        if (c.code < 0) {
            EXPECT_FALSE(answer->error) << answer->error->ToString();
            // For a banner only the missing error is checked, as its answer is not expected to
            // carry an ad object the way the full-screen formats do.
            if (c.format != AdFormat::Banner) {
                ASSERT_TRUE(answer->ad);
                EXPECT_EQ(answer->ad->Format(), c.format);
                EXPECT_EQ(answer->ad->AdUnitId(), c.adUnitId);
                EXPECT_TRUE(answer->ad->CanShowAd());
            }
        } else {
            ASSERT_TRUE(answer->error);
            EXPECT_FALSE(answer->ad);
            EXPECT_EQ(answer->error->Code(), c.code);
            EXPECT_EQ(answer->error->Message(), c.message);
            EXPECT_EQ(answer->error->ToString(),
                      "Code: " + std::to_string(c.code) + ", Domain: AdNetwork, Message: " + c.message);
        }
    }
}

// All five loads are started before any time passes, with the script changed in between. Each
// answer must follow the script as it stood when its load was made: the first stays a no-fill
// although an error and then a forced fill were set before it was delivered.
TEST_F(AdNetworkTest, ScriptedOutcomesOverrideTheUnitsButNotInvalidRequests) {
    WriteAds(kUnits);
    AdNetwork& network = Start();
    const std::string test(TestAdUnitId(AdFormat::Interstitial));
    network.SetFill(AdFormat::Interstitial, false);
    auto noFill = Load(AdFormat::Interstitial, test);
    network.SetLoadError(AdFormat::Interstitial, AdError(0, "Internal error."));
    auto internal = Load(AdFormat::Interstitial, test);
    // The scripted error is still in force here, yet an empty ID must give code 1: the request is
    // checked before the script is applied.
    auto empty = Load(AdFormat::Interstitial, "");
    auto otherFormat = Load(AdFormat::Rewarded, std::string(TestAdUnitId(AdFormat::Rewarded)));
    // Turning fill on also replaces the error scripted above; otherwise the next load would fail
    // with code 0.
    network.SetFill(AdFormat::Interstitial, true);
    auto forced = Load(AdFormat::Interstitial, "unit/never");
    TheEngine().RunFor(0.6);
    EXPECT_EQ(noFill->error->Code(), 3);
    EXPECT_EQ(internal->error->Code(), 0);
    EXPECT_EQ(internal->error->Message(), "Internal error.");
    EXPECT_EQ(empty->error->Code(), 1);
    EXPECT_TRUE(otherFormat->ad) << "an override of one format touched another";
    EXPECT_TRUE(forced->ad) << "fill on did not fill a unit whose fill rate is 0";
    // Counts the loads asked for, not those filled: the no-fill, the scripted error, the empty ID
    // and the forced fill. The rewarded load is not among them.
    EXPECT_EQ(network.LoadRequests(AdFormat::Interstitial), 4);
}

TEST_F(AdNetworkTest, AnswersComeAfterTheirLatencyOfRealTime) {
    WriteAds(kUnits);
    AdNetwork& network = Start();
    TheEngine().Clock().timeScale = 0.0f;  // game time stands still; the network does not care
    auto byDefault = Load(AdFormat::Interstitial, std::string(TestAdUnitId(AdFormat::Interstitial)));
    auto ofTheUnit = Load(AdFormat::AppOpen, "unit/slow");
    // The latency is set before the load it is meant for. At 60 frames a second, 2.0 s comes to
    // 120 frames.
    network.SetLoadLatency(AdFormat::Rewarded, 2.0);
    auto scripted = Load(AdFormat::Rewarded, std::string(TestAdUnitId(AdFormat::Rewarded)));
    Frames(30);  // 0.5 s of real time have passed at the end of frame 30
    EXPECT_FALSE(byDefault->answered) << "answered before its latency had passed";
    Frames(1);  // due at the end of frame 30, delivered by the main-thread queue of the next one
    EXPECT_TRUE(byDefault->answered);
    // The first frame after the start is number 0, so the thirty-first, which delivers the answer,
    // is number 30.
    EXPECT_EQ(byDefault->frame, 30u);
    Frames(60);
    EXPECT_TRUE(ofTheUnit->answered);
    // One second is 60 frames, so the answer comes in frame number 60 although 91 frames have run
    // by now. The recorded number shows when it came, not when the test looked.
    EXPECT_EQ(ofTheUnit->frame, 60u);
    EXPECT_FALSE(scripted->answered);
    // This brings the total to 121 frames, just enough to reach frame number 120, where the
    // two-second answer is due.
    Frames(30);
    EXPECT_TRUE(scripted->answered);
    EXPECT_EQ(scripted->frame, 120u);
}

TEST_F(AdNetworkTest, EventsComeOnTheMainThreadOnlyWhenTheAppAsksForIt) {
    const std::thread::id mainThread = std::this_thread::get_id();
    for (const bool onMainThread : {true, false}) {
        SCOPED_TRACE(onMainThread ? "main-thread option on" : "main-thread option off");
        Start(1, onMainThread);
        const auto answer = Load(AdFormat::Interstitial, std::string(TestAdUnitId(AdFormat::Interstitial)));
        std::vector<std::thread::id> threads;
        std::vector<bool> onNetworkThread;
        // Notes two things for each event: which thread ran the handler and whether the network
        // calls that thread its own. Comparing both rules out a handler that left the main thread
        // but ran on some third thread.
        auto note = [&] {
            threads.push_back(std::this_thread::get_id());
            onNetworkThread.push_back(AdNetwork::IsNetworkThread());
        };
        MobileAds::Initialize([&](const std::optional<InitializationStatus>&) { note(); });
        AppStateEventNotifier::Subscribe([&](const AppState&) { note(); });
        ConsentInformation::Update({}, [&](const std::optional<FormError>&) { note(); });
        // Pausing and resuming with no frame in between must still give two events. They are not
        // merged into one or cancelled out, which is why four are expected below.
        TheEngine().SetApplicationPaused(true);
        TheEngine().SetApplicationPaused(false);
        Frames(31);
        ASSERT_TRUE(answer->answered);
        // Off: the answer runs on the network's thread at the end of the frame it is due in.
        EXPECT_EQ(answer->frame, onMainThread ? 30u : 29u);
        // Compares two truths: the answer ran on the main thread exactly when the option was on.
        // The same form serves both passes of the loop.
        EXPECT_EQ(answer->thread == mainThread, onMainThread);
        ASSERT_EQ(threads.size(), 4u) << "initialisation, two app-state changes, consent update";
        for (std::size_t i = 0; i < threads.size(); ++i) {
            EXPECT_EQ(threads[i] == mainThread, onMainThread) << "event " << i;
            EXPECT_EQ(onNetworkThread[i], !onMainThread) << "event " << i;
        }
    }
}

TEST_F(AdNetworkTest, StartReportsEachAdapterOrFailure) {
    WriteAds(R"({"adapters": [
        {"name": "AdNetwork", "state": "Ready", "description": "Ready.", "latencyMillis": 38},
        {"name": "AdNetwork.VideoPartner", "state": "NotReady", "description": "Timeout.", "latencyMillis": 10000}]})");
    // Start reads ads.json, so the file has to be written before it; a later change would not
    // reach this network.
    AdNetwork& network = Start();
    std::vector<std::optional<InitializationStatus>> answers;
    MobileAds::Initialize([&](const std::optional<InitializationStatus>& s) { answers.push_back(s); });
    Frames(18);  // 0.3 s
    // The start takes 0.3 s and its answer goes through the main-thread queue, so after 18 frames
    // it is due but not yet delivered. The nineteenth frame brings it.
    EXPECT_TRUE(answers.empty());
    Frames(1);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0]);
    EXPECT_TRUE(network.Initialized());
    const auto& adapters = answers[0]->AdapterStatusMap();
    ASSERT_EQ(adapters.size(), 2u);
    EXPECT_EQ(adapters.at("AdNetwork"), (AdapterStatus{AdapterState::Ready, "Ready.", 38}));
    ASSERT_TRUE(answers[0]->AdapterStatusFor("AdNetwork.VideoPartner"));
    EXPECT_EQ(answers[0]->AdapterStatusFor("AdNetwork.VideoPartner")->initializationState,
              AdapterState::NotReady);
    // An adapter the file does not name gives a null pointer, so a caller has to check the result
    // before reading the state.
    EXPECT_EQ(answers[0]->AdapterStatusFor("Nobody"), nullptr);

    MobileAds::Initialize([&](const std::optional<InitializationStatus>& s) { answers.push_back(s); });
    // One frame is enough, since the second call does not wait another 0.3 s. The handler still
    // runs and the call is still counted.
    Frames(1);
    EXPECT_EQ(answers.size(), 2u) << "a started SDK answers a second start at once";
    EXPECT_EQ(network.InitializeCalls(), 2);

    // A new network is needed because the first one has already started, and the failure has to be
    // scripted before Initialize is called.
    AdNetwork& next = Start();
    next.FailInitialization();
    answers.clear();
    MobileAds::Initialize([&](const std::optional<InitializationStatus>& s) { answers.push_back(s); });
    Frames(20);
    ASSERT_EQ(answers.size(), 1u);
    // A failed start still calls the handler, but with an empty optional. Handlers must test it
    // before reading adapters.
    EXPECT_FALSE(answers[0]) << "a failed start got a status";
    EXPECT_FALSE(next.Initialized());
}

TEST_F(AdNetworkTest, AppStateFollowsTheEngineUntilUnsubscribed) {
    Start();
    std::vector<std::string> states;
    const int id =
        AppStateEventNotifier::Subscribe([&](const AppState& s) { states.emplace_back(AppStateName(s)); });
    TheEngine().SetApplicationPaused(true);
    EXPECT_TRUE(states.empty()) << "delivered inside the engine's pause";
    // Events are delivered by the next frame even while the application is paused, so Background
    // arrives before the resume below.
    Frames(1);
    TheEngine().SetApplicationPaused(false);
    Frames(1);
    EXPECT_EQ(states, (std::vector<std::string>{"Background", "Foreground"}));
    // The ID from Subscribe is the handle for ending the subscription. The pause that follows
    // would otherwise add a third state.
    AppStateEventNotifier::Unsubscribe(id);
    TheEngine().SetApplicationPaused(true);
    Frames(1);
    EXPECT_EQ(states.size(), 2u);
}

// Bind ties each handler to the owner component, and the owner's object is destroyed before any
// answer is due. The handlers write to locals of this test, so the flags show directly whether one
// of them ran.
TEST_F(AdNetworkTest, HandlersOfAComponentThatIsGoneDoNotRun) {
    Start();
    test::AdOwner& owner = MakeOwner();
    bool loaded = false, initialized = false, stateChanged = false;
    InterstitialAd::Load(
        std::string(TestAdUnitId(AdFormat::Interstitial)), {},
        InterstitialAd::LoadCallback::Bind(owner, [&](const std::shared_ptr<InterstitialAd>&,
                                                      const std::optional<AdError>&) { loaded = true; }));
    MobileAds::Initialize(MobileAds::InitializationCallback::Bind(
        owner, [&](const std::optional<InitializationStatus>&) { initialized = true; }));
    AppStateEventNotifier::Subscribe(
        AdCallback<AppState>::Bind(owner, [&](const AppState&) { stateChanged = true; }));
    TheEngine().Destroy(owner.GetGameObject());
    Frames(1);
    TheEngine().SetApplicationPaused(true);
    // One second is longer than both the 0.5 s load and the 0.3 s start, so all three events have
    // had time to arrive. A flag that is still false means the handler was dropped, not that it is
    // late.
    TheEngine().RunFor(1.0);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(initialized);
    EXPECT_FALSE(stateChanged);
}

TEST_F(AdNetworkTest, ARunIsTheSameForTheSameSeed) {
    WriteAds(kUnits);
    // Starts a fresh network with the seed and reduces 40 loads to strings: the response ID for a
    // filled load, the error message for the others. Comparing two runs therefore compares both
    // which loads filled and the IDs they were given.
    auto run = [&](std::uint64_t seed) {
        Start(seed);
        std::vector<std::shared_ptr<test::LoadAnswer>> answers;
        for (int i = 0; i < 40; ++i) answers.push_back(Load(AdFormat::Interstitial, "unit/half"));
        TheEngine().RunFor(0.6);
        std::vector<std::string> outcome;
        for (const auto& a : answers)
            outcome.push_back(a->ad ? a->ad->GetResponseInfo().ResponseId() : a->error->Message());
        return outcome;
    };
    const std::vector<std::string> first = run(7);
    // Response IDs are 16 characters long and the no-fill message is longer, so the length alone
    // tells a filled load from an empty one.
    const int filled = static_cast<int>(
        std::count_if(first.begin(), first.end(), [](const std::string& s) { return s.size() == 16; }));
    // A fill rate of 0.5 over 40 loads gives 20 on average. The bounds are wide, and the fixed
    // seed makes the count the same on each run, so this cannot fail by chance.
    EXPECT_GT(filled, 10);
    EXPECT_LT(filled, 30);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(AdNetworkTest, OnScreenSaysWhatTheSdkShows) {
    WriteAds(R"({"rewardSeconds": 3})");
    AdNetwork& network = Start();
    const std::string bannerUnit(TestAdUnitId(AdFormat::Banner));
    const auto top = BannerView::Create(bannerUnit, AdSize::Banner(), AdPosition::Top);
    const auto corner = BannerView::Create(bannerUnit, AdSize::MediumRectangle(), AdPosition::BottomLeft);
    const auto hidden = BannerView::Create(bannerUnit, AdSize::Leaderboard(), AdPosition::Bottom);
    for (const auto& view : {top, corner, hidden}) view->LoadAd({});
    // This is a copy of the state at one moment. It does not follow the network, so the test takes
    // it again after each step it wants to see.
    AdScreen shown = network.OnScreen();
    EXPECT_TRUE(shown.banners.empty()) << "banners on display before they loaded";
    EXPECT_FALSE(shown.fullScreen);
    EXPECT_FALSE(shown.closeAvailable);
    TheEngine().RunFor(0.6);
    // Hidden only after it has loaded, so its absence from the list below comes from Hide and not
    // from a missing ad.
    hidden->Hide();

    // Asks the network anew on each call and turns the banners into position and size. The
    // expected list also fixes their order, which here is the order of creation.
    const auto banners = [&] {
        std::vector<std::string> out;
        for (const AdScreen::Banner& b : network.OnScreen().banners)
            out.push_back(std::string(AdPositionName(b.position)) + " " + b.size.ToString());
        return out;
    };
    EXPECT_EQ(banners(), (std::vector<std::string>{"Top 320x50", "BottomLeft 300x250"}));

    // A rewarded ad counts down to its reward while it plays; earning it stays the player's act.
    const auto rewarded = LoadTestAd(AdFormat::Rewarded);
    Show(*rewarded);
    const double shownAt = network.Now();
    Frames(1);
    TheEngine().RunFor(1.0);
    shown = network.OnScreen();
    EXPECT_EQ(shown.fullScreen, AdFormat::Rewarded);
    EXPECT_TRUE(shown.closeAvailable) << "the player can always close the ad";
    ASSERT_TRUE(shown.rewardSecondsLeft);
    // The expected value is worked out from the network's own clock instead of a frame count: one
    // frame and one second after showing, about 1.98 s of the 3 s are left.
    EXPECT_NEAR(*shown.rewardSecondsLeft, 3.0 - (network.Now() - shownAt), 1e-9);
    EXPECT_EQ(shown.banners.size(), 2u) << "banners stay on display under a full-screen ad";
    EXPECT_FALSE(network.EarnRewardIfWatched()) << "watched before its countdown ran out";
    TheEngine().RunFor(5.0);
    shown = network.OnScreen();
    // About six seconds have passed for a three-second reward. The countdown stops at 0 and does
    // not go negative, and it stays there until the reward is earned.
    EXPECT_EQ(shown.rewardSecondsLeft, 0.0);
    EXPECT_FALSE(shown.rewardEarned) << "the reward was earned without the player";
    EXPECT_TRUE(network.EarnRewardIfWatched()) << "watched to the end of its countdown";
    EXPECT_FALSE(network.EarnReward()) << "a reward earned twice";
    EXPECT_FALSE(network.EarnRewardIfWatched());
    shown = network.OnScreen();
    EXPECT_TRUE(shown.rewardEarned);
    // Once the reward is earned the countdown is absent, not 0. Zero means watched but not yet
    // earned, so code that reads this must keep the two apart.
    EXPECT_FALSE(shown.rewardSecondsLeft);
    EXPECT_TRUE(network.CloseAd());
    EXPECT_FALSE(network.OnScreen().fullScreen);

    // An interstitial has no reward to count down; a clicked banner's page covers the screen too.
    const auto interstitial = LoadTestAd(AdFormat::Interstitial);
    Show(*interstitial);
    Frames(1);
    shown = network.OnScreen();
    EXPECT_EQ(shown.fullScreen, AdFormat::Interstitial);
    EXPECT_FALSE(shown.rewardSecondsLeft);
    EXPECT_TRUE(network.CloseAd());
    // With the interstitial closed no full-screen ad is left, so the click goes to a banner still
    // on display.
    EXPECT_TRUE(network.ClickAd());
    shown = network.OnScreen();
    EXPECT_EQ(shown.fullScreen, AdFormat::Banner);
    EXPECT_TRUE(shown.closeAvailable);
}

TEST_F(AdNetworkTest, ARewardCountsDownInRealSecondsWhileThePlayerWatches) {
    WriteAds(R"({"rewardSeconds": 5})");
    AdNetwork& network = Start();
    const auto rewarded = LoadTestAd(AdFormat::Rewarded);
    Show(*rewarded);
    // An absent countdown becomes -1, which matches none of the expected values, so the check
    // fails cleanly instead of reading an empty optional.
    const auto left = [&] { return network.OnScreen().rewardSecondsLeft.value_or(-1.0); };
    // An idle window draws three frames a second; each advances the game by at most 0.1 s, but
    // the countdown keeps to the wall clock.
    for (int i = 0; i < 6; ++i) TheEngine().RunFrame(1.0 / 3.0);
    // Six frames of a third of a second are 2 s, leaving 3 of 5. Counting in game time, at most
    // 0.1 s a frame, would leave 4.4.
    EXPECT_NEAR(left(), 3.0, 1e-9);

    // The ask holds the countdown until it is answered; so does the app in the background.
    EXPECT_TRUE(network.RequestClose());
    EXPECT_TRUE(network.CloseAskOnScreen());
    EXPECT_TRUE(network.OnScreen().closeAsk);
    EXPECT_FALSE(network.OnScreen().closeAvailable) << "the ask is answered, not closed";
    // Ten seconds are far more than the 3 left, so a countdown that kept running behind the ask
    // would have reached 0.
    TheEngine().RunFor(10.0);
    EXPECT_NEAR(left(), 3.0, 1e-9);
    // Answering false keeps the ad on screen and lets the countdown go on from where it was held;
    // true would close it.
    EXPECT_TRUE(network.AnswerCloseAsk(false));
    EXPECT_FALSE(network.AnswerCloseAsk(false)) << "no ask any more";
    TheEngine().RunFor(1.0);
    TheEngine().SetApplicationPaused(true);
    TheEngine().RunFor(10.0);
    TheEngine().SetApplicationPaused(false);
    // Only the one second between the ask and the pause counts: 3 less 1 is 2. The ten seconds in
    // the background leave no trace.
    EXPECT_NEAR(left(), 2.0, 1e-6);
    EXPECT_FALSE(network.EarnRewardIfWatched());
    TheEngine().RunFor(2.1);
    EXPECT_TRUE(network.EarnRewardIfWatched());

    // Earned, closing loses nothing: the close control closes at once.
    EXPECT_TRUE(network.RequestClose());
    EXPECT_FALSE(network.CloseAskOnScreen());
    // No frame runs after RequestClose, so the ad must be gone from the screen within the call
    // itself.
    EXPECT_FALSE(network.AdOnScreen());
}

TEST_F(AdNetworkTest, AnEarlyCloseAskedForAndConfirmedLosesTheReward) {
    WriteAds(R"({"rewardSeconds": 5})");
    AdNetwork& network = Start();
    const auto rewarded = LoadTestAd(AdFormat::Rewarded);
    // The journal has to be attached before the ad is shown, so that the events of the whole
    // showing are recorded.
    Journal(*rewarded);
    Show(*rewarded);
    Frames(1);
    EXPECT_TRUE(network.RequestClose());
    Frames(1);
    EXPECT_EQ(network.AdOnScreen(), AdFormat::Rewarded) << "asked, not closed";
    EXPECT_TRUE(network.AnswerCloseAsk(true));
    Frames(2);
    EXPECT_FALSE(network.CloseAskOnScreen());
    // Longer than the 5 s reward, so a countdown that survived the close would have run out by now
    // and the reward could be earned.
    TheEngine().RunFor(6.0);
    EXPECT_FALSE(network.EarnRewardIfWatched());
    const std::vector<std::string> journal = TakeJournal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "closed"), 1);
    // A prefix test: rfind with position 0 can only match at the start of the entry, so each entry
    // beginning with "reward" counts, whatever follows.
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& e) { return e.rfind("reward", 0) == 0; }),
              0)
        << "the reward was lost";

    // Ads without a reward to lose close at once.
    const auto interstitial = LoadTestAd(AdFormat::Interstitial);
    Show(*interstitial);
    EXPECT_TRUE(network.RequestClose());
    EXPECT_FALSE(network.CloseAskOnScreen());
    EXPECT_FALSE(network.AdOnScreen());
}

// In front of a window a person watches: the rewarded ad's countdown running out earns the reward at
// the end of that frame with nobody calling. Headless, the reward stays the player's act.
TEST_F(AdNetworkTest, AWatchedRewardedAdPaysByItselfOnlyWhereAPersonWatches) {
    for (const bool watches : {false, true}) {
        SCOPED_TRACE(watches ? "a person watches" : "headless");
        // Only the third argument differs between the two passes. The seed and the main-thread
        // option stay the same, so any difference in the reward comes from whether a person
        // watches.
        AdNetwork& network = Start(1, true, watches);
        const auto rewarded = LoadTestAd(AdFormat::Rewarded);
        ASSERT_TRUE(rewarded);
        Show(*rewarded);
        Frames(1);
        TheEngine().RunFor(1.0);
        EXPECT_FALSE(network.OnScreen().rewardEarned) << "earned before its countdown ran out";
        // Taken from the settings so that the test holds for whatever default is in force. Added
        // to the time already passed, it is certain to run past the end of the countdown.
        TheEngine().RunFor(network.Settings().rewardSeconds);
        EXPECT_EQ(network.OnScreen().rewardEarned, watches);
    }
}

TEST_F(AdNetworkTest, BadSettingsAreReportedAndTheDefaultsKept) {
    struct Case {
        const char* json;
        const char* error;  // what follows the file's name in the one error line
    };
    // Each file has one mistake and must give exactly one error line. Values are not converted or
    // cut to fit: the text "1" is no number of seconds, and 4294967296 is one more than 32
    // unsigned bits can hold, so the whole error entry is refused. Keys are matched by case, which
    // makes fillrate an unknown setting.
    const Case cases[] = {
        {R"({"latencySeconds": {"load": -1}})",
         ": latencySeconds.load -1 is not a number of seconds; the default is kept"},
        {R"({"units": {"x": {"fillRate": 0.5}}})",
         ": units[\"x\"] needs a \"format\" (banner, interstitial, rewarded, rewardedinterstitial, appopen); "
         "the "
         "unit is left out"},
        {R"({"units": {"x": {"format": "banner", "fillRate": 2}}})",
         ": units[\"x\"].fillRate 2 is not a share from 0 to 1; the default is kept"},
        {R"({"units": {"x": {"format": "banner", "fillrate": 1}}})",
         ": units[\"x\"].fillrate is not a setting; it is ignored"},
        {R"({"units": {"x": {"format": "banner", "latencySeconds": "1"}}})",
         ": units[\"x\"].latencySeconds \"1\" is not a number of seconds; the default is kept"},
        {R"({"units": {"x": {"format": "banner", "value": 1.5}}})",
         ": units[\"x\"].value 1.5 is not a whole number of micro-units; the default is kept"},
        {R"({"units": {"x": {"format": "banner", "currency": 840}}})",
         ": units[\"x\"].currency 840 is not a currency code; the default is kept"},
        {R"({"units": {"x": {"format": "banner", "precision": "Exact"}}})",
         ": units[\"x\"].precision \"Exact\" is not Unknown, Estimated, PublisherProvided or Precise; the "
         "default is kept"},
        {R"({"units": {"x": {"format": "rewarded", "reward": {"type": "coins"}}}})",
         ": units[\"x\"].reward {\"type\":\"coins\"} is not {\"type\": TEXT, \"amount\": NUMBER}; the "
         "default "
         "is kept"},
        {R"({"units": {"x": {"format": "banner", "adapter": null}}})",
         ": units[\"x\"].adapter null is not an adapter name; the default is kept"},
        {R"({"units": {"x": {"format": "banner", "error": {"code": 4294967296, "message": "m"}}}})",
         ": units[\"x\"].error {\"code\":4294967296,\"message\":\"m\"} is not {\"code\": INTEGER, "
         "\"message\": "
         "TEXT}; the default is kept"},
        {R"({"testUnits": {"banner": {"error": {"code": 1, "message": "m"}}}})",
         ": testUnits.banner: the published test units always fill; fillRate and error are ignored"},
        {R"({"rewardSeconds": -2})", ": rewardSeconds -2 is not a number of seconds; the default is kept"},
        {R"({"consentRegion": "mars"})",
         ": consentRegion \"mars\" is not \"eea\" or \"other\"; the default is kept"},
        {R"([1, 2])", " is not a JSON object; the network uses its defaults"},
        {R"({"rewardSeconds": 1e99999})",
         ": broken JSON at line 1, column 19: number overflow parsing '1e99999'; the network uses its "
         "defaults"},
    };
    const std::string file = (Content() / "ads.json").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        WriteAds(c.json);
        // Cleared right before the start, so that lines from the case before are not counted
        // against this one.
        Log::ClearCapture();
        AdNetwork& network = Start();
        EXPECT_EQ(ErrorLines(), std::vector<std::string>{"Ad network: " + file + c.error});
        // The defaults are checked after each case, whichever setting was wrong, so a bad value
        // cannot leak into its own field or upset another. A file without units simply gives the
        // loop less to check.
        EXPECT_DOUBLE_EQ(network.Settings().loadSeconds, 0.5);
        EXPECT_EQ(network.Settings().consentRegion, ConsentRegion::Other);
        for (const auto& [id, unit] : network.Settings().units) EXPECT_DOUBLE_EQ(unit.fillRate, 1.0) << id;
    }
}

TEST_F(AdNetworkTest, AUnitReadsEveryOneOfItsFields) {
    WriteAds(R"({"units": {"u": {"format": "rewarded", "fillRate": 0.25, "latencySeconds": 1.5, "value": 7,
                 "currency": "EUR", "precision": "PublisherProvided", "reward": {"type": "gems", "amount": 3},
                 "adapter": "AdNetwork", "error": {"code": -2, "message": "m"}}}})");
    Log::ClearCapture();
    // Reads the settings straight from the content folder, without starting a network, so only the
    // parsing is under test.
    const AdNetworkSettings settings = AdNetworkSettings::Read(Content());
    // No error line may appear: all nine fields are valid together, including a negative error
    // code, and none is reported as unknown.
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    // Has to stop the test when the unit is missing, because at() below would throw.
    ASSERT_TRUE(settings.units.contains("u"));
    const AdUnitSettings& unit = settings.units.at("u");
    EXPECT_EQ(unit.format, AdFormat::Rewarded);
    EXPECT_DOUBLE_EQ(unit.fillRate, 0.25);
    EXPECT_EQ(unit.latencySeconds, 1.5);
    EXPECT_EQ(unit.value.value, 7);
    EXPECT_EQ(unit.value.currencyCode, "EUR");
    EXPECT_EQ(unit.value.precision, AdValue::Precision::PublisherProvided);
    EXPECT_EQ(unit.reward, (Reward{"gems", 3.0}));
    EXPECT_EQ(unit.adapter, "AdNetwork");
    ASSERT_TRUE(unit.error.has_value());
    EXPECT_EQ(unit.error->Code(), -2);
    EXPECT_EQ(unit.error->Message(), "m");
}

}  // namespace
}  // namespace rr
