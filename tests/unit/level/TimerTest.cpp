/*
 * Checks the level countdown: how seconds become the shown text, and how a running countdown ends,
 * freezes, stops and restarts. Each scene test builds its objects as JSON through LoadCountdown,
 * runs frames, then reads the Timer and its text. The expected numbers count on a frame being a
 * sixtieth of a second of game time at time scale 1.
 */
#include "level/Timer.hpp"

#include <cmath>
#include <limits>

#include "LevelFixture.hpp"
#include "level/GamePlayScript.hpp"
#include "platform/engine/core/Time.hpp"

namespace rr::test {
namespace {

TEST(TimerFormat, WholeMinutesAndSecondsZeroPadded) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // Seconds are cut, not rounded: 59.999 stays at 00:59. Minutes do not roll over into hours, so
    // 6000 s reads 100:00.
    const Case cases[] = {
        {65.5f, "01:05"},   {0.0f, "00:00"},
        {125.0f, "02:05"},  {9.99f, "00:09"},
        {59.999f, "00:59"}, {60.0f, "01:00"},
        {0.4f, "00:00"},    {6000.0f, "100:00"},
        {-2.0f, "00:00"},   {std::numeric_limits<float>::quiet_NaN(), "00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Timer::Format(c.seconds), c.shown) << c.seconds;
}

class TimerTest : public LevelFixture {
protected:
    /// A level controller without any scene arrays, a countdown of `startTime` and its text.
    void LoadCountdown(float startTime, bool withController = true, bool withText = true) {
        std::string objects = "[";
        if (withController) objects += R"({"id": "game", "components": [{"type": "GamePlayScript"}]},)";
        objects += R"({"id": "text", "components": [{"type": "Text"}]},)";
        // The text object exists even when the timer's reference to it is null, so Shown() can
        // still read it.
        objects += R"({"id": "timer", "components": [{"type": "Timer", "timerText": )";
        objects += withText ? "\"text\"" : "null";
        objects += ", \"startTime\": " + std::to_string(startTime) + "}]}]";
        Load(objects);
    }
    std::string Shown() { return Get<Text>("text").text; }
};

TEST_F(TimerTest, CrossingZeroFailsTheLevelOnceAndStops) {
    LoadCountdown(0.5f);
    Frames(1);
    EXPECT_EQ(Shown(), "00:00");
    EXPECT_TRUE(Get<Timer>("timer").IsRunning());
    // With the first frame that makes 31, about 0.517 s, just past the 0.5 s start.
    Frames(30);
    EXPECT_EQ(Shown(), "00:00");
    EXPECT_FALSE(Get<Timer>("timer").IsRunning());
    EXPECT_FLOAT_EQ(Get<Timer>("timer").TimeRemaining(), 0.0f);
    EXPECT_EQ(Count("Timer Ended!"), 1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);  // the level controller's Fail
    // Game time has to run again here, or the next 60 frames would prove nothing about a second
    // end.
    Time::SetTimeScale(1.0f);
    Frames(60);
    EXPECT_EQ(Count("Timer Ended!"), 1);
}

TEST_F(TimerTest, HoldsWhileGameTimeIsFrozen) {
    LoadCountdown(3.0f);
    Frames(1);
    Time::SetTimeScale(0.0f);
    Frames(600);
    EXPECT_NEAR(Get<Timer>("timer").TimeRemaining(), 3.0f - 1.0f / 60.0f, 1e-5f);
    EXPECT_EQ(Count("Timer Ended!"), 0);
}

TEST_F(TimerTest, StopKeepsTheTextAndResetStartsAgain) {
    LoadCountdown(30.0f);
    Frames(120);
    Get<Timer>("timer").StopTimer();
    const std::string shown = Shown();
    Frames(120);
    EXPECT_EQ(Shown(), shown);
    Get<Timer>("timer").ResetTimer();
    EXPECT_FLOAT_EQ(Get<Timer>("timer").TimeRemaining(), 30.0f);
    Frames(1);
    // 30 s less one frame is about 29.98, cut to 29.
    EXPECT_EQ(Shown(), "00:29");
}

TEST_F(TimerTest, EndsWithoutTextOrControllerAndSaysWhy) {
    LoadCountdown(0.1f, /*withController=*/false, /*withText=*/false);
    Frames(10);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Count("Timer Ended!"), 1);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "Timer on GameObject: no level controller to fail the level");
}

}  // namespace
}  // namespace rr::test
