// The ad manager against the simulated network: the low-memory gate, consent across two runs, the
// run-wide start state, the reward callbacks of the two rewarded formats and their guards, paid
// values above 32 bits for every format, and the app-open ad's four-hour limit. Scene-level paths
// (start-up timing, banner states, interstitials, app-open rules) are in the ads play scripts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "AdManagerFixture.hpp"
#include "ads/AdmobManager.hpp"
#include "platform/engine/core/Callback.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/core/PlayerPrefs.hpp"
#include "state/PreferenceKeys.hpp"

namespace rr::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// Game seconds from the SDK's start to the loads of the start-up routine, plus one load.
constexpr double kAllFullScreenLoaded = 9.0;

// Adds a counting callback and log readers to the fixture. Has() and Count() search the lines
// written since the last Mark(), or since the engine booted when no mark was set, so where Mark()
// stands decides what they can find.
class AdmobManagerTest : public AdManagerFixture {
protected:
    /// Callbacks bound to the asker that count their runs.
    Callback Counting(int& runs) {
        // The lambda holds a reference to the caller's counter, so the counter must outlive the
        // callback. Binding to the asker needs an active scene, so a Load() or Started() has to
        // come first. It also ties the callback to that component's life: once the asker is
        // destroyed, a reward no longer reaches the counter.
        return Callback::Bind(Asker(), [&runs] { ++runs; });
    }
    bool Has(const std::string& line) const {
        const auto lines = Lines();
        // The match is on the whole line, so a manager line has to be wrapped in Status() and an
        // error line needs its "error: " prefix.
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    int Count(const std::string& line) const {
        const auto lines = Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

// --- set-up ------------------------------------------------------------------------------------

struct GateCase {
    // Also used as the suffix of the generated test name, so it must be unique in the suite and
    // hold only letters, digits and underscores.
    const char* name;
    bool gateOn;
    int deviceMegabytes;
    bool lowRam;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
    // instead of a dump of its bytes.
    friend void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }
};

class LowMemoryGateTest : public AdmobManagerTest, public testing::WithParamInterface<GateCase> {};

TEST_P(LowMemoryGateTest, DecidesWhetherConsentIsGatheredAndTheSdkStarted) {
    const GateCase& c = GetParam();
    AdmobManager& manager = Load();
    // Load() runs no frame, so the gate fields and the device memory set here are in place before
    // the manager's start sequence reads them. Setting them after Run() would come too late.
    manager.StopShowingAdsOnLowEndDevices = c.gateOn;
    manager.minRamSize_GB = 3;
    GetEngine().SetDeviceMemoryMB(c.deviceMegabytes);
    Run(1.0);

    EXPECT_EQ(manager.lowRam, c.lowRam);
    // The manager converts the field in place from gigabytes to megabytes: 3 * 1024 = 3072. The
    // case with the gate off expects the same number, so the conversion does not depend on the
    // gate.
    EXPECT_EQ(manager.minRamSize_GB, 3072);
    EXPECT_FLOAT_EQ(manager.deviceRam, static_cast<float>(c.deviceMegabytes));
    EXPECT_EQ(Network().Consent().UpdateRequests(), c.lowRam ? 0 : 1);
    // The state has an empty value besides true and false. Empty means no start was requested in
    // this run, which is what a tripped gate leaves behind; true means the start has completed.
    EXPECT_EQ(AdmobManager::_isInitialized(), c.lowRam ? std::optional<bool>() : std::optional<bool>(true));
    // The slots exist either way.
    EXPECT_EQ(manager._bannerViews.size(), 3u);

    Mark();
    // The show writes its own line before it checks memory, hence two lines in the low-memory
    // case. When the gate lets it through, the show itself requests the banner, and that is the
    // first banner request of the run.
    manager.Show_BannerAd(0);
    if (c.lowRam)
        EXPECT_THAT(Lines(), ElementsAre(Status("_Banner Show"), Status("LowRAM")));
    else
        EXPECT_EQ(Network().LoadRequests(AdFormat::Banner), 1);
}

// The gate trips strictly below the minimum. With 3 GB turned into 3072 MB, a device with 3072
// passes and one with 3071 does not. The last case has far less memory than the minimum and still
// passes because the gate is off.
INSTANTIATE_TEST_SUITE_P(Memory, LowMemoryGateTest,
                         testing::Values(GateCase{"ExactlyTheMinimumPasses", true, 3072, false},
                                         GateCase{"OneMegabyteBelowTrips", true, 3071, true},
                                         GateCase{"GateOffIgnoresMemory", false, 512, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdmobManagerTest, ConsentAnsweredInOneRunStartsTheSdkAtOnceInTheNext) {
    Network().Consent().SetRegion(ConsentRegion::Eea);
    Load();
    Run(0.6);
    ASSERT_TRUE(Network().Consent().FormOnScreen());
    EXPECT_EQ(Network().InitializeCalls(), 0);
    ASSERT_TRUE(Network().Consent().AcceptForm());
    // Twelve seconds is longer than the whole start-up routine, so the checks below show that
    // accepting the form does not start the SDK later in the same run. The answer is stored as
    // Obtained, but the manager's consent completion is not logged.
    Run(12.0);
    EXPECT_EQ(Network().Consent().Status(), ConsentStatus::Obtained);
    EXPECT_FALSE(Has(Status("Google Mobile Ads consent updated.")));
    EXPECT_EQ(Network().InitializeCalls(), 0);
    EXPECT_FALSE(AdmobManager::_isInitialized().has_value());
    EXPECT_EQ(Network().LoadRequests(AdFormat::Interstitial), 0);

    // The new engine reads the same data directory, so the consent obtained above is already known
    // when the next scene starts. That is why a single frame is enough for the start request.
    Restart();
    Load();
    Frames(1);
    // The start is requested by the start sequence, before consent is gathered again.
    EXPECT_THAT(Lines(), ElementsAre(Status("Google Mobile Ads Initializing."),
                                     Status("Google Mobile Ads gathering consent."), "Gathering consent."));
    EXPECT_EQ(Network().InitializeCalls(), 1);
    Run(1.0);
    // The consent completion asks again; that second request returns at once.
    EXPECT_TRUE(Has(Status("Google Mobile Ads consent updated.")));
    // Start-up and the consent completion both ask for a start, yet there is one log line and one
    // SDK call. The second request has to return before it logs anything.
    EXPECT_EQ(Count(Status("Google Mobile Ads Initializing.")), 1);
    EXPECT_EQ(Network().InitializeCalls(), 1);
    EXPECT_EQ(AdmobManager::_isInitialized(), std::optional<bool>(true));
    EXPECT_EQ(Network().LoadRequests(AdFormat::Interstitial), 1);
}

TEST_F(AdmobManagerTest, TheStartStateIsSharedWithinARunAndFreshInTheNext) {
    Started();
    ASSERT_EQ(AdmobManager::_isInitialized(), std::optional<bool>(true));

    // A second manager of the same run does not start the SDK again, so its start-up routine
    // never runs.
    Mark();
    // Loading without Restart() replaces the scene but keeps the engine, so the new manager finds
    // the start state already true.
    Load();
    Run(12.0);
    EXPECT_EQ(Network().InitializeCalls(), 1);
    EXPECT_FALSE(Has(Status("Google Mobile Ads Initializing.")));
    // The first manager lived for 1.2 s, short of its rewarded load 4 s after the start. A count
    // of zero after 12 more seconds therefore shows both that its routine ended with its scene and
    // that the second manager began none.
    EXPECT_EQ(Network().LoadRequests(AdFormat::Rewarded), 0);

    Restart();
    EXPECT_FALSE(AdmobManager::_isInitialized().has_value());
}

TEST_F(AdmobManagerTest, WithoutAConsentControllerNothingStarts) {
    AdmobManager& manager = Load();
    const FieldInfo* field = manager.Type()->FindField("_consentController");
    ASSERT_NE(field, nullptr);
    // Clears the reference through the field's registered setter, with a resolver that finds no
    // object. It must happen before the first frame, because the start sequence is where the
    // missing controller is noticed.
    ASSERT_FALSE(field->set(manager, nullptr, ReadContext{[](std::string_view) { return nullptr; }}));
    Run(1.0);
    EXPECT_THAT(Lines(), Contains("error: AdmobManager: _consentController is not set or its object is gone; "
                                  "consent is not gathered and the ad SDK is not started"));
    EXPECT_EQ(Network().InitializeCalls(), 0);
    // The slot tables are built even though the SDK never starts, so code that indexes them still
    // finds one entry per configured unit.
    EXPECT_EQ(manager._interstitialAd.size(), 1u);
}

// --- rewarded slots ----------------------------------------------------------------------------

TEST_F(AdmobManagerTest, ARewardedAdPaysTheAskerOnceAndIsReplacedWhenClosed) {
    AdmobManager& manager = Started();
    // Started() stops 1.2 s into the run, when just the first interstitial has loaded. This extra
    // time covers the rewarded load at 4 s and the rewarded-interstitial load at 8 s.
    Run(kAllFullScreenLoaded);
    ASSERT_TRUE(manager._rewardedAd[0] && manager._rewardedAd[0]->CanShowAd());
    const int loadsBefore = Network().LoadRequests(AdFormat::Rewarded);
    int rewards = 0, failures = 0;

    Mark();
    manager.ShowRewardedAd(0, Counting(rewards), Counting(failures));
    Frames(1);
    EXPECT_EQ(Network().AdOnScreen(), AdFormat::Rewarded);
    EXPECT_THAT(Lines(), ElementsAre(Status("Rewarded ad full screen content opened."),
                                     Status("Rewarded ad paid 40000 USD.")));
    EXPECT_THAT(Events(), Contains(R"(ad Show RewardedVideo "Admob" "<RewardedAd>")"));
    // Opening the ad and receiving its paid value do not run the reward callback. It waits for the
    // network to report the reward.
    EXPECT_EQ(rewards, 0);

    ASSERT_TRUE(Network().EarnReward());
    Frames(1);
    // One showing grants one reward: the second attempt is refused by the network, and the counter
    // stays at 1 after another frame.
    EXPECT_FALSE(Network().EarnReward());
    Frames(1);
    EXPECT_EQ(rewards, 1);

    Mark();
    ASSERT_TRUE(Network().CloseAd());
    Frames(1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(Network().LoadRequests(AdFormat::Rewarded), loadsBefore + 1);
    // Closing empties the slot and requests a replacement at once. One frame is too short for that
    // load to finish, so the slot is still null here.
    EXPECT_EQ(manager._rewardedAd[0], nullptr);
    EXPECT_THAT(Lines(), ElementsAre(Status("Rewarded ad full screen content closed.")));
    // The reward event reaches analytics when the ad closes, not when the reward is earned. The
    // mark was set after the reward, so an event sent at that earlier moment would be missing from
    // this list.
    EXPECT_THAT(Events(), ElementsAre(R"(ad RewardReceived RewardedVideo "Admob" "<RewardedAd>")"));
}

TEST_F(AdmobManagerTest, ARewardedShowThatFindsNoAdFailsAtOnceAndRequestsOne) {
    AdmobManager& manager = Started();  // the rewarded slot loads only 4 s after the start
    int rewards = 0, failures = 0;
    Mark();
    manager.ShowRewardedAd(0, Counting(rewards), Counting(failures));
    // No frame runs between the call and this check, so the failure callback has to run inside
    // ShowRewardedAd() itself.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Network().LoadRequests(AdFormat::Rewarded), 1);
    manager.ShowRewardedAd(0, Counting(rewards), Counting(failures));
    EXPECT_EQ(failures, 2);
    // A show that finds an empty slot requests a load each time, even though the first request has
    // had no frame in which to finish. Two calls therefore give two failures and two requests.
    EXPECT_EQ(Network().LoadRequests(AdFormat::Rewarded), 2);
    EXPECT_THAT(Lines(), IsEmpty());
    EXPECT_EQ(rewards, 0);
}

struct GuardCase {
    const char* name;
    std::function<void(AdmobManager&)> arrange;  // before the first frame
    std::int32_t index;
    // The exact log output of the show call, in order; an empty list requires that the guard stays
    // silent.
    std::vector<std::string> lines;
    int failures;
    friend void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }
};

class RewardedGuardTest : public AdmobManagerTest, public testing::WithParamInterface<GuardCase> {};

TEST_P(RewardedGuardTest, RunsTheFailureCallbackOnlyForAnIndexOutsideTheSlots) {
    const GuardCase& c = GetParam();
    AdmobManager& manager = Load();
    c.arrange(manager);
    Run(1.2);
    // Taken after start-up so that the last check counts requests made by the show call alone.
    // Unlike an empty slot within range, none of these guards requests a load.
    const int loadsBefore = Network().LoadRequests(AdFormat::Rewarded);
    int rewards = 0, failures = 0;
    Mark();
    manager.ShowRewardedAd(c.index, Counting(rewards), Counting(failures));
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(failures, c.failures);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(Network().LoadRequests(AdFormat::Rewarded), loadsBefore);
}

// The cases fix the order of the guards: memory, then an empty unit table, then the index. The
// first two log a line and drop the request without running either callback, while a bad index
// runs the failure callback and logs nothing. The table holds one unit, so index 1 is the first
// one outside it.
INSTANTIATE_TEST_SUITE_P(Guards, RewardedGuardTest,
                         testing::Values(GuardCase{"LowMemory",
                                                   [](AdmobManager& m) {
                                                       m.StopShowingAdsOnLowEndDevices = true;
                                                       m.minRamSize_GB = 1000;
                                                   },
                                                   0,
                                                   {Status("LowRAM")},
                                                   0},
                                         GuardCase{"LowMemoryBeforeNoUnits",
                                                   [](AdmobManager& m) {
                                                       m.StopShowingAdsOnLowEndDevices = true;
                                                       m.minRamSize_GB = 1000;
                                                       // With the table empty and index 9, the later guards
                                                       // would apply as well. The single LowRAM line shows
                                                       // that memory is checked first.
                                                       m._RewardedAdUnit.clear();
                                                   },
                                                   9,
                                                   {Status("LowRAM")},
                                                   0},
                                         GuardCase{"NoUnitsBeforeIndex",
                                                   [](AdmobManager& m) { m._RewardedAdUnit.clear(); },
                                                   7,
                                                   {Status("_RewardedAdUnit is Null")},
                                                   0},
                                         GuardCase{
                                             "IndexEqualToTheSlotCount", [](AdmobManager&) {}, 1, {}, 1},
                                         GuardCase{"NegativeIndex", [](AdmobManager&) {}, -1, {}, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdmobManagerTest, DestroyingARewardedSlotOutsideTheTableIsRefusedAsALoadIs) {
    AdmobManager& manager = Started();
    Run(kAllFullScreenLoaded);
    ASSERT_NE(manager._rewardedAd[0], nullptr);
    Mark();
    manager.DestroyRewardedlAd(1);
    manager.DestroyRewardedlAd(-3);
    manager.RequestAndLoadRewardedAd(-1);
    EXPECT_THAT(Lines(),
                ElementsAre(Status("Rewarded Ad 1 is Out of bound"), Status("Rewarded Ad -3 is Out of bound"),
                            Status("Rewarded Ad -1 is Out of bound")));
    EXPECT_NE(manager._rewardedAd[0], nullptr);
    // A second owner keeps the ad object alive after the manager drops it, so the test can tell
    // that the ad was destroyed and not merely released.
    const std::shared_ptr<RewardedAd> held = manager._rewardedAd[0];
    manager.DestroyRewardedlAd(0);
    EXPECT_EQ(manager._rewardedAd[0], nullptr);
    EXPECT_TRUE(held->IsDestroyed());
}

// --- rewarded-interstitial slots ---------------------------------------------------------------

TEST_F(AdmobManagerTest, ARewardedInterstitialReportsItsShowWhenTheRewardIsEarned) {
    AdmobManager& manager = Started();
    Run(kAllFullScreenLoaded);
    ASSERT_TRUE(manager._rewardedIntertitialAd[0] && manager._rewardedIntertitialAd[0]->CanShowAd());
    // Test mode is on by default, so the manager uses the public test unit for this format instead
    // of the "rewarded-interstitial" name in the fixture's table.
    const std::string id = "ca-app-pub-3940256099942544/5354046379";
    const int loadsBefore = Network().LoadRequests(AdFormat::RewardedInterstitial);
    int rewards = 0, failures = 0;
    manager.ShowRewarded_InterstitalAd(0, Counting(rewards), Counting(failures));
    Frames(1);
    ASSERT_EQ(Network().AdOnScreen(), AdFormat::RewardedInterstitial);

    // Marking after the ad has opened leaves the opening and paid output behind, so the Show event
    // found below must have been sent by the reward.
    Mark();
    ASSERT_TRUE(Network().EarnReward());
    Frames(1);
    EXPECT_EQ(rewards, 1);
    EXPECT_THAT(
        Events(),
        ElementsAre(R"(ad Show RewardedVideo "ADMOB" " RewardedInterstitialAdId )" + id + "\"",
                    R"(first "Ad Action = Show" ", Ad Type = Banner " ", RewardedInterstitial Ad Id = )" +
                        id + "\""));
    EXPECT_THAT(Lines(), IsEmpty());  // the variant with a failure callback logs no reward

    Mark();
    ASSERT_TRUE(Network().CloseAd());
    Frames(1);
    EXPECT_THAT(Lines(), ElementsAre(Status("Rewarded interstitial ad full screen content closed.")));
    EXPECT_THAT(Events(),
                ElementsAre(R"(ad RewardReceived RewardedVideo "Admob" "<Rewarded_InterstitialAd>")"));
    EXPECT_EQ(Network().LoadRequests(AdFormat::RewardedInterstitial), loadsBefore + 1);
    EXPECT_EQ(failures, 0);
}

TEST_F(AdmobManagerTest, TheVariantWithoutAFailureCallbackLogsTheRewardAmount) {
    AdmobManager& manager = Started();
    Run(kAllFullScreenLoaded);
    int rewards = 0;
    manager.ShowRewarded_InterstitalAd(0, Counting(rewards));
    Frames(1);
    Mark();
    ASSERT_TRUE(Network().EarnReward());
    Frames(1);
    EXPECT_EQ(rewards, 1);
    EXPECT_THAT(Lines(), ElementsAre(Status("RewardedInterstital ad granted a reward: 2.5")));
}

TEST_F(AdmobManagerTest, RewardedInterstitialGuards) {
    AdmobManager& manager = Started();  // its slot loads only 8 s after the start
    int rewards = 0, failures = 0;

    Mark();
    // An index outside the slots logs a line and runs the failure callback but requests nothing.
    // The overload without a failure callback, called next, logs a different line.
    manager.ShowRewarded_InterstitalAd(-1, Counting(rewards), Counting(failures));
    EXPECT_THAT(Lines(), ElementsAre(Status("Rewarded_Interstitalad is not ready yet, failed.")));
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Network().LoadRequests(AdFormat::RewardedInterstitial), 0);

    Mark();
    manager.ShowRewarded_InterstitalAd(1, Counting(rewards));
    EXPECT_THAT(Lines(), ElementsAre(Status("RewardedInterstitial ad is not ready yet.")));

    Mark();
    // A valid but empty slot requests a load silently. The load and destroy calls with index 3 are
    // ignored without the "Out of bound" line that the rewarded slots write, so the request count
    // below stays at 1.
    manager.ShowRewarded_InterstitalAd(0, Counting(rewards));
    manager.RequestAndLoadRewarded_InterstitalAd(3);
    manager.DestroyRewarded_InterstitalAd(3);
    EXPECT_THAT(Lines(), IsEmpty());
    EXPECT_EQ(Network().LoadRequests(AdFormat::RewardedInterstitial), 1);

    manager.ShowRewarded_InterstitalAd(0, Counting(rewards), Counting(failures));
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(Network().LoadRequests(AdFormat::RewardedInterstitial), 2);
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdmobManagerTest, ARewardEarnedAfterTheAskerIsGoneIsNotPaid) {
    AdmobManager& manager = Started();
    Run(kAllFullScreenLoaded);
    int rewards = 0, failures = 0;
    manager.ShowRewardedAd(0, Counting(rewards), Counting(failures));
    Frames(1);
    // The callbacks were bound to a component of this object. The frame that follows lets the
    // destruction take effect before the reward arrives.
    GetEngine().Destroy(Asker().GetGameObject());  // the level scene was left, say
    Frames(1);
    ASSERT_TRUE(Network().EarnReward());
    Frames(1);
    ASSERT_TRUE(Network().CloseAd());
    Frames(1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(failures, 0);
    // The manager goes on: the slot is loaded again.
    Run(1.0);
    // The extra second gives the replacement requested at closing time to load. A reward that
    // could not be delivered must not stop the close handling.
    EXPECT_NE(manager._rewardedAd[0], nullptr);
}

// --- paid values -------------------------------------------------------------------------------

enum class StatusLine { BeforeAnalytics, AfterAnalytics, None };

struct PaidCase {
    const char* name;
    AdFormat format;
    std::function<void(AdmobManager&)> show;
    std::string statusPrefix;  // the paid line without the value and currency
    StatusLine statusLine;
    std::string itemType;
    std::string adUnitId;
    std::string label;  // the first SDK's parameter value without the identifier
    friend void PrintTo(const PaidCase& c, std::ostream* os) { *os << c.name; }
};

// The value set at the network in micros, and what analytics receives: its low 32 bits read as a
// signed number.
struct PaidValue {
    std::int64_t micros;
    std::int32_t amount;
    friend void PrintTo(const PaidValue& v, std::ostream* os) { *os << v.micros << " -> " << v.amount; }
};

class PaidValueTest : public AdmobManagerTest,
                      public testing::WithParamInterface<std::tuple<PaidCase, PaidValue>> {};

TEST_P(PaidValueTest, IsLoggedInFullAndReachesTheAnalyticsAsItsLow32Bits) {
    const auto& [c, value] = GetParam();
    if (c.format == AdFormat::AppOpen) PlayerPrefs::SetInt(prefs::kPrivacy, 1);
    Network().SetPaidValue(c.format, value.micros, "USD");
    AdmobManager& manager = Load();
    // The app-open ad is shown and paid during the start-up run, so its mark must come first or
    // its events would be skipped. The other formats are marked after their loads, just before
    // they are shown.
    if (c.format == AdFormat::AppOpen) Mark();
    Run(1.2);
    if (c.format != AdFormat::AppOpen) {
        Run(kAllFullScreenLoaded);
        Mark();
    }
    c.show(manager);
    // A banner is requested when it is shown, so this has to cover its load as well as the paid
    // callback.
    Run(0.7);

    const std::string amount = std::to_string(value.amount);
    EXPECT_THAT(Events(),
                Contains("business USD " + amount + " \"" + c.itemType + "\" \"" + c.adUnitId + "\""));
    EXPECT_THAT(Events(), Contains("first \"adValue.CurrencyCode = USD\" \", adValue.Value = " + amount +
                                   "\" \"" + c.label + c.adUnitId + "\""));

    const std::vector<std::string> lines = Lines();
    const std::string paidLine = Status(c.statusPrefix + std::to_string(value.micros) + " USD.");
    const auto found = std::find(lines.begin(), lines.end(), paidLine);
    if (c.statusLine == StatusLine::None) {
        EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.find(" paid ") != std::string::npos; }));
        return;
    }
    ASSERT_NE(found, lines.end()) << paidLine;
    // Where the line stands against the business event: logPosition counts the lines before it.
    const auto business = std::find_if(AllEvents().begin(), AllEvents().end(), [](const AnalyticsEvent& e) {
        return e.kind == AnalyticsEventKind::Business;
    });
    ASSERT_NE(business, AllEvents().end());
    // Turns a position in the marked lines into one in the full log. With 20 lines captured, 6 of
    // them since the mark and the paid line third among those, the index is 20 - 6 + 2 = 16. The
    // event's logPosition is then 17 if the line was written first, or 16 if the event was sent
    // first.
    const std::size_t lineIndex =
        Log::Captured().size() - lines.size() + static_cast<std::size_t>(found - lines.begin());
    EXPECT_EQ(business->logPosition, c.statusLine == StatusLine::BeforeAnalytics ? lineIndex + 1 : lineIndex);
}

// The strings are compared exactly, including the doubled space in the interstitial prefix and the
// trailing spaces in two item types. The empty callbacks show that a show call can go ahead
// without anyone to notify.
const PaidCase kPaidCases[] = {
    {"Banner", AdFormat::Banner, [](AdmobManager& m) { m.Show_BannerAd(0); },
     "_bannerViews 0 Banner view paid ", StatusLine::BeforeAnalytics, "Banner",
     "ca-app-pub-3940256099942544/6300978111", ", Formate = Banner, Banner Ad Id = "},
    {"Interstitial", AdFormat::Interstitial, [](AdmobManager& m) { m.ShowInterstitialAd(0); },
     "Interstitial ad  0 paid ", StatusLine::AfterAnalytics, "InterStitial ad id",
     "ca-app-pub-3940256099942544/1033173712", ", Formate = Interstitial, Interstitial Ad Id = "},
    {"Rewarded", AdFormat::Rewarded, [](AdmobManager& m) { m.ShowRewardedAd(0, {}, {}); },
     "Rewarded ad paid ", StatusLine::BeforeAnalytics, "Rewarded", "ca-app-pub-3940256099942544/5224354917",
     ", Formate = Rewarded video, Rewarded Ad Id = "},
    {"RewardedInterstitial", AdFormat::RewardedInterstitial,
     [](AdmobManager& m) { m.ShowRewarded_InterstitalAd(0, {}, {}); }, "Rewarded interstitial ad paid ",
     StatusLine::BeforeAnalytics, "RewardedInterstital ", "ca-app-pub-3940256099942544/5354046379",
     ", Formate = RewardedInterstitial, RewardedInterstitial Ad Id = "},
    // The first app-open ad loads inside the start-up window and is shown as it loads.
    {"AppOpen", AdFormat::AppOpen, [](AdmobManager&) {}, "", StatusLine::None, "AppOpen ",
     "ca-app-pub-3940256099942544/9257395921", ", Formate = AppOpen, _AppOpen AdId = "},
};

// Each format runs with three values. 1500000 fits and is unchanged; 2^32 + 5 keeps just 5; 3 *
// 2^31 = 6442450944 leaves the top bit of the low half set, which reads as -2147483648. That
// number is written as a subtraction because 2147483648 does not fit in an int.
INSTANTIATE_TEST_SUITE_P(EveryFormat, PaidValueTest,
                         testing::Combine(testing::ValuesIn(kPaidCases),
                                          testing::Values(PaidValue{1500000, 1500000},
                                                          PaidValue{(std::int64_t{1} << 32) + 5, 5},
                                                          PaidValue{std::int64_t{3} << 31, -2147483647 - 1})),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) + "_" +
                                    std::to_string(std::get<1>(p.param).micros);
                         });

// --- app-open ads ------------------------------------------------------------------------------

TEST_F(AdmobManagerTest, AnAppOpenAdIsUsableForFourHoursAfterItLoaded) {
    // The fixture's network keeps app-open ads showable for a day, so the limit seen here is the
    // manager's own.
    PlayerPrefs::SetInt(prefs::kPrivacy, 1);
    AdmobManager& manager = Started();
    ASSERT_EQ(Network().AdOnScreen(), AdFormat::AppOpen);  // the start-up showing
    ASSERT_TRUE(Network().CloseAd());
    Run(1.0);
    ASSERT_NE(manager._appOpenAd, nullptr);
    EXPECT_TRUE(Has(
        Status("App open ad loaded with response : " + manager._appOpenAd->GetResponseInfo().ToString())));
    // By now a second app-open ad has loaded after the first was closed, but the first-open
    // showing happened once.
    EXPECT_EQ(Count(Status("showFirstOpen = True")), 1);

    auto returnToForeground = [&] {
        GetEngine().SetApplicationPaused(true);
        GetEngine().SetApplicationPaused(false);
        Frames(1);
    };
    // Frames of a minute cover the wait of 14280 s in 238 steps. The ad loaded within the second
    // before, so its age stays just under the limit of 14400 s.
    GetEngine().SetFrameSeconds(60.0);
    Run(4 * 3600.0 - 120.0);
    Mark();
    returnToForeground();
    EXPECT_THAT(Lines(),
                ElementsAre(Status("App State changed to : Background"),
                            Status("App State changed to : Foreground"), Status("Showing app open ad.")));
    // Short frames return so that the closing and the next load play out in fine steps; at 60 s
    // per frame, one frame would overshoot the whole second.
    GetEngine().SetFrameSeconds(1.0 / 60.0);
    ASSERT_TRUE(Network().CloseAd());
    Run(1.0);
    ASSERT_NE(manager._appOpenAd, nullptr);

    GetEngine().SetFrameSeconds(60.0);
    Run(4 * 3600.0 + 60.0);
    // The wait of 14460 s has passed the limit, yet the network would still show the ad. The
    // refusal below therefore comes from the manager's own age check.
    ASSERT_TRUE(manager._appOpenAd->CanShowAd());
    const std::shared_ptr<AppOpenAd> expired = manager._appOpenAd;
    const int loadsBefore = Network().LoadRequests(AdFormat::AppOpen);
    Mark();
    returnToForeground();
    EXPECT_THAT(Lines(),
                ElementsAre(Status("App State changed to : Background"),
                            Status("App State changed to : Foreground"), Status("Loading app open ad."),
                            Status("Destroying app open ad."), Status("App open ad is not ready yet.")));
    EXPECT_TRUE(expired->IsDestroyed());
    // Coming back with an expired ad destroys it and requests a new one, but shows nothing, since
    // the replacement cannot have loaded within the one frame.
    EXPECT_EQ(Network().LoadRequests(AdFormat::AppOpen), loadsBefore + 1);
    EXPECT_EQ(Network().AdOnScreen(), std::nullopt);
}

}  // namespace
}  // namespace rr::test
