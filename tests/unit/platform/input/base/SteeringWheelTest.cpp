// The on-screen wheel's model: how far a dragging finger turns it (round its centre, across the
// half-turn seam, up to full lock, nothing near the centre), and how it turns back when let go:
// smoothly, without overshoot, in the same real time whatever the frame rate.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/SceneLoader.hpp"
#include "platform/engine/ui/KeyShortcut.hpp"
#include "platform/input/base/SteeringWheel.hpp"

namespace rr {
namespace {

// A wheel 300 pixels across, centred at (1000, 500).
constexpr ScreenRect kRect{850, 350, 300, 300};
// The middle of kRect: 850 + 150 and 350 + 150. It has to move with the rectangle.
constexpr Vec2 kCentre{1000, 500};

/// A point on the wheel, `degrees` clockwise from its top.
Vec2 OnRim(float degrees) {
    // Screen y grows downwards, so the top is the centre minus the cosine. 90 degrees gives (1140,
    // 500), to the right; the radius of 140 stays 10 pixels inside the wheel's edge.
    const float r = degrees * kDegToRad;
    return {kCentre.x + 140.0f * std::sin(r), kCentre.y - 140.0f * std::cos(r)};
}

class SteeringWheelTest : public ::testing::Test {
public:
    // The wheel's angle lives in the scene's KeyShortcut, so the scene is loaded first and the
    // model is then pointed at that component. The tests read and set the angle through the same
    // pointer.
    SteeringWheelTest() {
        SceneLoadResult loaded = SceneLoader(".").LoadText(
            R"({"objects": [{"id": "wheel", "name": "Wheel", "components": [{"type": "KeyShortcut", "key": "steer"}]}]})",
            "wheel.json", "Wheel", -1);
        if (!loaded) throw std::runtime_error(loaded.Error());
        engine.SetActiveScene(loaded.Take());
        shortcut = engine.ActiveScene()->FindById("wheel")->GetComponent<KeyShortcut>();
        wheel.SetWheel(shortcut);
    }

    Engine engine;
    InputSettings settings;
    // Built from settings, which therefore has to be declared above it.
    SteeringWheel wheel{settings};
    KeyShortcut* shortcut = nullptr;
};

struct DragCase {
    const char* name;
    // Must hold at least one point, as the test grabs the wheel at the first.
    std::vector<Vec2> path;  ///< where the finger goes down, then each place it moves to
    float angle;             ///< the wheel's angle after, degrees
};
void PrintTo(const DragCase& c, std::ostream* out) {
    *out << c.name;
}

class WheelDragTest : public SteeringWheelTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(WheelDragTest, TurnsAsFarAsTheFingerWentRound) {
    const DragCase& c = GetParam();
    ASSERT_TRUE(wheel.Grab(7, c.path.front(), kRect));
    // Starts at 1 because point 0 was the grab, which sets where the turn is measured from and
    // turns nothing.
    for (std::size_t i = 1; i < c.path.size(); ++i) wheel.Drag(c.path[i]);
    EXPECT_NEAR(shortcut->Angle(), c.angle, 1e-3f);
    // Steer gives an optional, so it is checked before it is read. The value is the share of full
    // lock: 90 of 450 degrees is 0.2.
    ASSERT_TRUE(wheel.Steer());
    EXPECT_NEAR(*wheel.Steer(), c.angle / settings.wheelMaxDegrees, 1e-5f);
}

// Gives steps + 1 points, the start included. Each step stays below a half turn, since from two
// points alone a longer one would look like a shorter turn the other way.
std::vector<Vec2> QuarterSteps(float from, int steps, float step = 90.0f) {
    std::vector<Vec2> path;
    for (int i = 0; i <= steps; ++i) path.push_back(OnRim(from + step * static_cast<float>(i)));
    return path;
}

// After a point near the centre or one that is not a number, the next point only starts the
// measuring again: 0, centre, 90 leaves the wheel at 0. Distance does not matter, so 2000 pixels
// to the right still counts as 90 degrees.
INSTANTIATE_TEST_SUITE_P(
    Drags, WheelDragTest,
    ::testing::Values(DragCase{"GoingDownTurnsNothing", {OnRim(30)}, 0},
                      DragCase{"AQuarterClockwise", QuarterSteps(0, 1), 90},
                      DragCase{"AQuarterAnticlockwise", QuarterSteps(0, 1, -90), -90},
                      DragCase{"OnceRoundAcrossTheSeam", QuarterSteps(0, 4), 360},
                      DragCase{"StopsAtFullLock", QuarterSteps(0, 7), 450},
                      DragCase{"BackFromFullLockAtOnce",
                               [] {
                                   // Seven quarters are 630 degrees, and the wheel stops at 450.
                                   // Moving back to 540 turns it by -90 to 360 at once; if the 180
                                   // degrees beyond the lock were remembered, it would still stand
                                   // at 450.
                                   auto path = QuarterSteps(0, 7);
                                   path.push_back(OnRim(540));
                                   return path;
                               }(),
                               360},
                      DragCase{
                          "ThroughTheCentreTurnsNothing", {OnRim(0), kCentre + Vec2{2, 3}, OnRim(90)}, 0},
                      DragCase{"NotANumberTurnsNothing", {OnRim(0), {NAN, 10}, OnRim(45)}, 0},
                      DragCase{"FarOutsideTheRimStillTurns", {OnRim(0), kCentre + Vec2{2000, 0}}, 90}),
    [](const ::testing::TestParamInfo<DragCase>& run) { return std::string(run.param.name); });

TEST_F(SteeringWheelTest, OneFingerHoldsIt) {
    ASSERT_TRUE(wheel.Grab(1, OnRim(0), kRect));
    EXPECT_FALSE(wheel.Grab(2, OnRim(90), kRect));
    EXPECT_TRUE(wheel.IsHeldBy(1));
    wheel.Drag(OnRim(60));
    // A whole second towards 0 would bring a free wheel back to the centre.
    wheel.Settle(0.0f, 1.0f);
    EXPECT_NEAR(shortcut->Angle(), 60.0f, 1e-3f) << "a held wheel stays where the finger has it";
}

class WheelReturnTest : public SteeringWheelTest, public ::testing::WithParamInterface<int> {};

TEST_P(WheelReturnTest, LetGoItTurnsBackSmoothlyInRealTime) {
    const int fps = GetParam();
    const float frame = 1.0f / static_cast<float>(fps);
    shortcut->SetAngle(450.0f);
    float last = 450.0f;
    float atFifth = 0.0f;
    int frames = 0;
    // An exponential fall alone would leave about 1.1 degrees after a second, so Settle has to end
    // on exactly 0. The limit of five seconds keeps a wheel that does not from looping for ever.
    while (shortcut->Angle() != 0.0f && frames < fps * 5) {
        wheel.Settle(0.0f, frame);
        ++frames;
        ASSERT_LE(shortcut->Angle(), last) << "frame " << frames;
        ASSERT_GE(shortcut->Angle(), 0.0f) << "it never turns past the centre";
        last = shortcut->Angle();
        // At 144 frames a second this is frame 28, or 0.194 s, where the curve is at about 140
        // instead of 135.5; the tolerance of 6 allows for that.
        if (frames == fps / 5) atFifth = last;
    }
    const float seconds = static_cast<float>(frames) * frame;
    EXPECT_LT(seconds, 1.0f);
    EXPECT_GT(seconds, 0.5f) << "it turns back, it does not jump";
    // An exponential return: after 0.2 s, 450 e^(-6 * 0.2) at any frame rate.
    EXPECT_NEAR(atFifth, 450.0f * std::exp(-1.2f), 6.0f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, WheelReturnTest, ::testing::Values(30, 60, 144));

TEST_F(SteeringWheelTest, TheHandsTurnItToWhereTheyHoldIt) {
    // A second of frames is enough to arrive, and the exact comparison needs the wheel to land on
    // its target: -1 is full lock at -450, and 0.5 is 225.
    for (int i = 0; i < 60; ++i) wheel.Settle(-1.0f, 1.0f / 60.0f);
    EXPECT_EQ(shortcut->Angle(), -450.0f);
    for (int i = 0; i < 60; ++i) wheel.Settle(0.5f, 1.0f / 60.0f);
    EXPECT_EQ(shortcut->Angle(), 225.0f);
}

TEST_F(SteeringWheelTest, AHiddenWheelSteersNothing) {
    // Turned first, so that the missing answer comes from hiding the wheel. An empty result
    // differs from 0, which would mean steering straight ahead.
    shortcut->SetAngle(90.0f);
    shortcut->GetGameObject().SetActive(false);
    EXPECT_FALSE(wheel.Steer());
}

}  // namespace
}  // namespace rr
