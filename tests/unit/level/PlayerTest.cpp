/*
 * Tests the rules of the Player component by sending trigger and collision events straight to a
 * car, with no driving involved. One volume object plays whatever is met, and its tag picks the
 * rule. The hearts and the level's failure go through GamePlayScript::Instance, and rumbles
 * through the engine's DeviceRequests. Some rules finish after a wait, so the tests step frames
 * before they look at the time scale or the error lines.
 */
#include "level/Player.hpp"

#include <optional>

#include "LevelFixture.hpp"
#include "level/GamePlayScript.hpp"
#include "platform/engine/core/DeviceRequests.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/Time.hpp"

namespace rr::test {
namespace {

class PlayerTest : public LevelFixture {
protected:
    /// A vehicle with its rule checks, a controller with five hearts, and a trigger object.
    void LoadLevel(bool withController) {
        std::string objects = "[";
        if (withController)
            objects += R"({"id": "game", "components": [{"type": "GamePlayScript", "Player": ["car"],
                            "Heart": ["h0", "h1", "h2", "h3", "h4"]}]},
                          {"id": "h0"}, {"id": "h1"}, {"id": "h2"}, {"id": "h3"}, {"id": "h4"},)";
        objects += R"({"id": "car", "components": [{"type": "Rigidbody"}, {"type": "Player"}]},
                      {"id": "volume"}])";
        Load(objects);
        // The controller sets itself up in this first frame; before that its Fail does not act, so
        // a test of failing the level needs the frame behind it.
        Frames(1);
        Log::ClearCapture();  // the bare controller's set-up reports its missing arrays
    }
    // Switches the volume on again each time, so a meeting does not depend on what the one before
    // did to it.
    void Meet(const std::string& tag) {
        Object("volume").SetTag(tag);
        Object("volume").SetActive(true);
        Object("car").SendTriggerEnter(Object("volume"));
    }
    // Obstacles arrive as collisions, whereas rule points arrive as triggers in Meet.
    void Hit(const std::string& tag) {
        Object("volume").SetTag(tag);
        Object("car").SendCollisionEnter(Object("volume"));
    }
    Player& Rules() { return Get<Player>("car"); }
};

TEST_F(PlayerTest, SixthFailHitFailsTheLevelThreeSecondsLater) {
    LoadLevel(true);
    // Hearts go out from the last to the first: with five lives, hit 1 leaves four and puts out
    // h4, and hit 5 puts out h0.
    for (int hit = 1; hit <= Player::kLives; ++hit) {
        Hit("fail");
        EXPECT_EQ(Rules().LivesLeft(), Player::kLives - hit);
        EXPECT_FALSE(Object("h" + std::to_string(Player::kLives - hit)).ActiveSelf());
    }
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    Hit("fail");
    Frames(179);  // 2.98 s
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    // Together 181 frames, about 3.02 s, just past the three seconds; the time scale of 0 is the
    // mark of the controller's Fail.
    Frames(2);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(Object("car").ActiveSelf());
    // The sixth hit found no life to take, and the count stays at 0 rather than going below it.
    EXPECT_EQ(Rules().LivesLeft(), 0);
}

TEST_F(PlayerTest, AnObstacleHitAsksForARumbleAndALifeLostForAStrongerOne) {
    LoadLevel(true);
    DeviceRequests& requests = DeviceRequests::Of(Engine::Current());
    Hit("DL");
    // Taking a request also removes it, so each hit is judged by its own rumble and the last check
    // finds nothing left over.
    const std::optional<Rumble> warning = requests.TakeRumble();
    ASSERT_TRUE(warning);
    Hit("fail");
    const std::optional<Rumble> lifeLost = requests.TakeRumble();
    ASSERT_TRUE(lifeLost);
    EXPECT_GT(lifeLost->strength, warning->strength);
    Meet("Indi");
    EXPECT_FALSE(requests.TakeRumble()) << "a rule point is no hit";
}

// Without a level controller the rules have nothing to show: each says so and nothing crashes,
// neither at once nor when their waits end.
TEST_F(PlayerTest, WithoutControllerEveryRuleSaysWhyAndGoesOn) {
    LoadLevel(false);
    for (const char* tag :
         {"Com", "Indi", "IndiOff", "IndiCheck", "Diversion", "Trafficsignal", "Pedestrain"})
        Meet(tag);
    Hit("DL");
    Hit("fail");
    // About 6.7 s at 60 frames a second, so that waits begun by the events above run out within
    // the test.
    Frames(400);
    EXPECT_FALSE(Errors().empty());
    for (const std::string& e : Errors())
        EXPECT_TRUE(e == "Player on GameObject: no level controller (GamePlayScript.Instance)" ||
                    e == "Player on GameObject: EndCutscene is not set; the finish shows nothing")
            << e;
    // Of the two hits, "fail" alone costs a life, and it does so even with no controller to show
    // it.
    EXPECT_EQ(Rules().LivesLeft(), Player::kLives - 1);
}

TEST_F(PlayerTest, ControllerGoneDuringAWaitIsNoticedAfterIt) {
    LoadLevel(true);
    Meet("Pedestrain");
    // Emptied after the meeting, so the single expected line must come from the end of the wait,
    // when the rule looks for the controller again.
    Log::ClearCapture();
    TheEngine().Destroy(Object("game"));
    Frames(200);
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "Player on GameObject: no level controller (GamePlayScript.Instance)"});
}

}  // namespace
}  // namespace rr::test
