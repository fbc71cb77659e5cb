// The rewarded-view counter: what a panel shows when it opens, how a real rewarded ad watched from
// its button is counted, saved and flushed, the sounds and the goal's event, and rewards that
// arrive when there is nothing left to count.

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "FacadeFixture.hpp"
#include "ads/RewardedCounter.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/engine/core/PlayerPrefs.hpp"

namespace rr::test {
namespace {

/// The goal's listener: counts its calls and whether the preference store still had writes
/// waiting for a flush when it was called.
class GoalProbe : public Component {
public:
    int calls = 0;
    bool storeDirty = false;
    void Record() {
        ++calls;
        storeDirty = Engine::Current().Prefs().IsDirty();
    }
    static void Describe(TypeBuilder<GoalProbe>& t) { t.Op("Record", &GoalProbe::Record); }
};

std::filesystem::path FreshDataDir() {
    static std::atomic<int> next{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("roadrules-counter-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
    std::filesystem::remove_all(dir);
    return dir;
}

/// A counter panel under the key "Watched" with goal `goal`, its two texts, and (with `sound`) a
/// sound source on the panel that the counter finds by itself.
std::string Counter(int goal, bool sound) {
    return std::string(R"({"id": "counter", "name": "Counter", "components": [)") +
           (sound ? R"({"type": "AudioSource"}, )" : "") + R"({"type": "RewardedCounter",
      "_PlayerPrefs": "Watched", "_WatchedCountText": "watched", "_TotalCountText": "total", "_TotalCount": )" +
           std::to_string(goal) + R"(,
      "_RewardSound": {"name": "reward", "tone": 900, "length": 0.5},
      "_CounterSound": {"name": "tick", "tone": 600, "length": 0.1},
      "_OnRewarded": [{"target": "probe", "component": "GoalProbe", "method": "Record"}]}],
   "children": [{"id": "watched", "components": [{"type": "Text"}]},
                {"id": "total", "components": [{"type": "Text"}]}]},
  {"id": "probe", "components": [{"type": "GoalProbe"}]})";
}

class RewardedCounterTest : public FacadeFixture {
protected:
    RewardedCounterTest() : FacadeFixture(FreshDataDir()) {
        ComponentRegistry::Instance().Register<GoalProbe>("GoalProbe");
    }
    ~RewardedCounterTest() override {
        const std::filesystem::path dir = TheEngine().Settings().dataDir;
        NewRun();  // closes the store before its folder goes
        std::filesystem::remove_all(dir);
    }

    RewardedCounter& TheCounter() { return Get<RewardedCounter>("counter"); }
    std::string Text(std::string_view id) { return Get<rr::Text>(id).text; }
    std::vector<std::string> ClipsPlayed() {
        std::vector<std::string> clips;
        for (const PlayRecord& r : TheEngine().Audio().Played()) clips.push_back(r.clip.name);
        return clips;
    }
    /// Watches one rewarded ad from the panel's button: shown, reward earned, closed.
    void WatchOne() {
        TheCounter().WatchRewardedAd();
        ASSERT_EQ(Network().AdOnScreen(), AdFormat::Rewarded);
        ASSERT_TRUE(Network().EarnReward());
        Frames(2);
        Network().CloseAd();
        RunFor(1.0);  // the rewarded slot loads again
    }
};

TEST_F(RewardedCounterTest, OpeningThePanelShowsTheCountAndHidesItOnceTheGoalIsReached) {
    struct Case {
        std::optional<int> stored;
        int goal;
        const char* watched;
        bool visible;
    };
    for (const Case& c : {Case{{}, 3, "0", true}, Case{2, 3, "2", true}, Case{3, 3, "3", false},
                          Case{7, 3, "7", false}, Case{{}, 0, "0", false}}) {
        SCOPED_TRACE(std::to_string(c.stored.value_or(-1)) + "/" + std::to_string(c.goal));
        if (c.stored)
            PlayerPrefs::SetInt("Watched", *c.stored);
        else
            PlayerPrefs::DeleteKey("Watched");
        Load(Counter(c.goal, true));
        EXPECT_EQ(Text("watched"), c.watched);
        EXPECT_EQ(Text("total"), std::to_string(c.goal));
        EXPECT_EQ(Object("counter").ActiveSelf(), c.visible);
        Object("counter").SetActive(true);  // every later opening decides again
        EXPECT_EQ(Object("counter").ActiveSelf(), c.visible);
    }
}

TEST_F(RewardedCounterTest, EachRewardEarnedCountsOneViewAndTheGoalFiresOnce) {
    PlayerPrefs::SetInt("Watched", 1);
    StartAds({}, Counter(3, true));

    WatchOne();
    EXPECT_EQ(PlayerPrefs::GetInt("Watched"), 2);
    EXPECT_EQ(Text("watched"), "2");
    EXPECT_EQ(ClipsPlayed(), std::vector<std::string>{"tick"});
    EXPECT_EQ(Get<GoalProbe>("probe").calls, 0);

    WatchOne();
    EXPECT_EQ(PlayerPrefs::GetInt("Watched"), 3);
    EXPECT_EQ(Text("watched"), "3");
    EXPECT_EQ(ClipsPlayed(), (std::vector<std::string>{"tick", "reward"}));
    const GoalProbe& probe = Get<GoalProbe>("probe");
    EXPECT_EQ(probe.calls, 1);
    EXPECT_FALSE(probe.storeDirty);               // saved and flushed before the goal's event
    EXPECT_TRUE(Object("counter").ActiveSelf());  // until it is next opened

    // The goal is reached: the button asks for no more ads, so the goal never fires again.
    TheCounter().WatchRewardedAd();
    EXPECT_FALSE(Network().AdOnScreen());
    Object("counter").SetActive(false);
    Object("counter").SetActive(true);
    EXPECT_FALSE(Object("counter").ActiveSelf());

    NewRun();  // the count survives the restart
    EXPECT_EQ(PlayerPrefs::GetInt("Watched"), 3);
}

TEST_F(RewardedCounterTest, WithoutASoundSourceTheViewIsStillCountedAndTheMissingSourceReported) {
    StartAds({}, Counter(3, false));
    WatchOne();
    EXPECT_EQ(PlayerPrefs::GetInt("Watched"), 1);
    EXPECT_EQ(Text("watched"), "1");
    EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{"AudioSource  is Empty"});
}

TEST_F(RewardedCounterTest, NothingIsCountedWhenNoAdIsShownOrTheCounterIsGoneBeforeTheReward) {
    // No facade: the button does nothing.
    Load(Counter(3, true));
    TheCounter().WatchRewardedAd();
    Frames(2);
    EXPECT_FALSE(PlayerPrefs::HasKey("Watched"));

    // The counter's scene is left while its ad is on screen: the late reward counts nothing.
    NewRun();
    StartAds({}, R"({"id": "menu", "name": "Menu"})");
    Load(Counter(3, true), 1);
    TheCounter().WatchRewardedAd();
    ASSERT_EQ(Network().AdOnScreen(), AdFormat::Rewarded);
    Load(R"({"id": "other", "name": "Other"})", 2);
    ASSERT_TRUE(Network().EarnReward());
    Frames(3);
    EXPECT_FALSE(PlayerPrefs::HasKey("Watched"));
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

}  // namespace
}  // namespace rr::test
