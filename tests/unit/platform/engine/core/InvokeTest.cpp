// Delayed calls by operation name: they wait game time, survive deactivation and are dropped when
// their component is gone. scenes/frame.json: Player, Doomed, Sleeper (inactive).

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.hpp"

namespace rr::test {
namespace {

using Entries = std::vector<std::string>;

// Schedules operations by name on probes of a loaded scene, runs a counted number of frames, then
// reads what ran from the shared journal, where each frame opens with a "--" entry. Delays are
// checked by frame count: at 1/60 s per frame, a delay of d seconds falls due on frame 60 × d. The
// scene is loaded in the constructor, so the derived parameterized fixtures begin with the same
// objects.
class InvokeTest : public EngineFixture {
protected:
    InvokeTest() { LoadFile("scenes/frame.json"); }
    Probe& Player() { return ProbeOf("player"); }
};

TEST_F(InvokeTest, DelayedCallRunsInTheFrameWhereItsGameTimeHasPassed) {
    Player().Invoke("Fire", 1.0f);
    Frames(59);
    EXPECT_EQ(Count("Player.Fire"), 0);
    Frame();  // 1 s of 1/60 s frames
    // Being last in the journal also shows that the call ran after that frame's updates.
    EXPECT_EQ(Journal().back(), "Player.Fire");
    Frames(60);
    EXPECT_EQ(Count("Player.Fire"), 1);
}

// The due time is reckoned from the game clock at the moment of the call. Neither the stopped
// second before it nor the 600 stopped frames after it count towards the 0.5 s, so the call runs
// on the 30th frame after the clock restarts.
TEST_F(InvokeTest, DelayedCallCountsGameTimeFromWhenItWasMade) {
    TheEngine().Clock().timeScale = 0.0f;
    Frames(60);  // a second of real time in which no game time passes
    Player().Invoke("Fire", 0.5f);
    Frames(600);
    EXPECT_FALSE(Noted("Player.Fire"));

    TheEngine().Clock().timeScale = 1.0f;
    Frames(29);
    EXPECT_FALSE(Noted("Player.Fire"));
    Frame();
    EXPECT_TRUE(Noted("Player.Fire"));
}

TEST_F(InvokeTest, DelayedCallSurvivesDeactivationOfItsObject) {
    Player().Invoke("Fire", 0.1f);
    Object("player").SetActive(false);
    // Six frames of 1/60 s make up the 0.1 s delay.
    Frames(6);
    EXPECT_TRUE(Noted("Player.Fire"));
    EXPECT_FALSE(Object("player").ActiveSelf());
}

TEST_F(InvokeTest, DelayedCallsRunInOrderOfTheirTimeThenOfWhenTheyWereMade) {
    ProbeOf("doomed").Invoke("Fire", 0.5f);
    Player().Invoke("Fire", 0.5f);
    Player().Invoke("Fire", 0.25f);
    ProbeOf("doomed").Invoke("Fire", 0.25f);
    Frames(30);

    Entries fired;
    for (const std::string& e : Journal())
        if (e.ends_with(".Fire")) fired.push_back(e);
    // The two 0.25 s calls come first although they were made last, Player's before Doomed's. The
    // 0.5 s pair follows in its own call order, Doomed then Player.
    EXPECT_EQ(fired, (Entries{"Player.Fire", "Doomed.Fire", "Doomed.Fire", "Player.Fire"}));
}

TEST_F(InvokeTest, DelayedCallMadeByADelayedCallWaitsForTheNextFrame) {
    int more = 3;
    Probe::script.fire = [&more](Probe& p) {
        // The counter goes 3, 2, 1, 0, so three calls schedule another and the fourth does not:
        // four runs in frames 1 to 4, and a bare fifth frame.
        if (more-- > 0) p.Invoke("Fire", 0.0f);
    };
    Player().Invoke("Fire", 0.0f);
    Frames(5);
    EXPECT_EQ(JournalOf("Fire"),
              (Entries{"--", "Player.Fire", "--", "Player.Fire", "--", "Player.Fire", "--", "Player.Fire", "--"}));
}

enum class Removal { DestroyObject, DestroyComponent, UnloadScene };

class InvokeGoneTest : public InvokeTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(InvokeGoneTest, DelayedCallIsDroppedWhenItsComponentIsGone) {
    Player().Invoke("Fire", 0.1f);
    switch (GetParam()) {
        case Removal::DestroyObject: TheEngine().Destroy(Object("player")); break;
        case Removal::DestroyComponent: TheEngine().Destroy(Player()); break;
        case Removal::UnloadScene: TheEngine().SetActiveScene(std::make_unique<Scene>("Empty", -1)); break;
    }
    // Half a second, well past the 0.1 s delay, so a call that was still pending would have shown
    // up.
    Frames(30);
    EXPECT_FALSE(Noted("Player.Fire"));
    EXPECT_EQ(ErrorLines(), Entries{});
}

std::string RemovalName(const ::testing::TestParamInfo<Removal>& removal) {
    switch (removal.param) {
        case Removal::DestroyObject: return "DestroyObject";
        case Removal::DestroyComponent: return "DestroyComponent";
        case Removal::UnloadScene: return "UnloadScene";
    }
    return "?";
}

INSTANTIATE_TEST_SUITE_P(Gone, InvokeGoneTest,
                         ::testing::Values(Removal::DestroyObject, Removal::DestroyComponent, Removal::UnloadScene),
                         RemovalName);

struct BadCallCase {
    const char* name;
    const char* operation;
    const char* errorPart;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const BadCallCase& c, std::ostream* out) { *out << c.name; }

class InvokeErrorTest : public InvokeTest, public ::testing::WithParamInterface<BadCallCase> {};

TEST_P(InvokeErrorTest, BadDelayedCallWritesOneErrorLineAndSchedulesNothing) {
    Journal().clear();
    Player().Invoke(GetParam().operation, 0.0f);
    Frames(3);

    const std::vector<std::string> errors = ErrorLines();
    // Still one line after three frames, so the failed call is not retried each frame.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Probe"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().errorPart), std::string::npos) << errors[0];
    EXPECT_FALSE(Noted("Player.Fire"));
    EXPECT_EQ(JournalOf("Bump"), (Entries{"--", "--", "--"}));
}

INSTANTIATE_TEST_SUITE_P(Calls, InvokeErrorTest,
                         ::testing::Values(BadCallCase{"UnknownName", "Explode", "no operation \"Explode\""},
                                           BadCallCase{"WrongCase", "fire", "no operation \"fire\""},
                                           BadCallCase{"NeedsAnArgument", "Bump", "Bump needs an argument"}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace rr::test
