// Pointers as the window makes them of the mouse and fingers: fingers that leave the window, mouse
// events SDL makes of touches, fingers of one device each their own, quick taps within one frame
// on buttons and held controls, and the wheel held and turned by a finger or the mouse.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "InputFixture.hpp"

namespace rr::input_test {
namespace {

// --- pointers ---------------------------------------------------------------------------------

TEST_F(InputRouterTest, AFingerThatLeavesTheWindowKeepsWhatItPressedAndClicksNothing) {
    Send(Finger(SDL_FINGERDOWN, kPedal));
    engine.RunFrame();
    // A thousand moves in one frame, the last ones off the window's left edge.
    for (int i = 0; i < 1000; ++i)
        Send(Finger(SDL_FINGERMOTION, {kPedal.x - static_cast<float>(i), kPedal.y}));
    Send(Finger(SDL_FINGERUP, {-300, kPedal.y}));
    EXPECT_EQ(Notes(), (Entries{"pedal down", "pedal exit", "pedal up"}));

    Send(Finger(SDL_FINGERDOWN, kGo, 2));
    Send(Finger(SDL_FINGERMOTION, {kGo.x, 1500}, 2));
    Send(Finger(SDL_FINGERUP, {kGo.x, 1500}, 2));
    EXPECT_EQ(Notes(), (Entries{"pedal down", "pedal exit", "pedal up"})) << "released outside: no click";
}

TEST_F(InputRouterTest, TouchesCountOnceWhateverSdlMakesOfThem) {
    // Mouse events SDL makes from touches, and finger events it makes from the mouse.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, kGo, SDL_TOUCH_MOUSEID));
    Send(MouseButton(SDL_MOUSEBUTTONUP, kGo, SDL_TOUCH_MOUSEID));
    Send(Finger(SDL_FINGERDOWN, kGo, 0, SDL_MOUSE_TOUCHID));
    Send(Finger(SDL_FINGERUP, kGo, 0, SDL_MOUSE_TOUCHID));
    EXPECT_EQ(Notes(), Entries{});

    Send(Finger(SDL_FINGERDOWN, kGo));
    Send(Finger(SDL_FINGERUP, kGo));
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, kGo));
    Send(MouseButton(SDL_MOUSEBUTTONUP, kGo));
    EXPECT_EQ(Notes(), (Entries{"go click", "go click"}));
}

TEST_F(InputRouterTest, FingersOfOneTouchDeviceAreEachTheirOwn) {
    Send(Finger(SDL_FINGERDOWN, kPedal, 1));
    engine.RunFrame();
    Send(Finger(SDL_FINGERDOWN, kGo, 2));
    Send(Finger(SDL_FINGERUP, kGo, 2));
    Send(Finger(SDL_FINGERUP, kPedal, 1));
    EXPECT_EQ(Notes(), (Entries{"pedal down", "go click", "pedal up", "pedal click", "pedal exit"}));
}

// A press and release that come before a frame has run: a button clicks at once; a control that
// acts while held is held through that frame and let go at its end, so the game sees it once.
struct QuickTapCase {
    const char* name;
    std::vector<SDL_Event> beforeFrame;
    Entries entries;  ///< what was noted, the recorder's frame included, after one frame
};
void PrintTo(const QuickTapCase& c, std::ostream* out) {
    *out << c.name;
}

class QuickTapTest : public InputRouterTest, public ::testing::WithParamInterface<QuickTapCase> {};

TEST_P(QuickTapTest, ActsOnceInTheFrame) {
    for (const SDL_Event& e : GetParam().beforeFrame) Send(e);
    engine.RunFrame();
    EXPECT_EQ(InputRecorder::entries, GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    OneFrame, QuickTapTest,
    ::testing::Values(
        QuickTapCase{"AFingerOnAButtonClicksAtOnce",
                     {Finger(SDL_FINGERDOWN, kGo), Finger(SDL_FINGERUP, kGo)},
                     {"go click", "update 1"}},
        QuickTapCase{"TheMouseOnAButtonClicksAtOnce",
                     {MouseButton(SDL_MOUSEBUTTONDOWN, kGo), MouseButton(SDL_MOUSEBUTTONUP, kGo)},
                     {"go click", "update 1"}},
        QuickTapCase{"AFingerOnAPedalHoldsItThroughTheFrame",
                     {Finger(SDL_FINGERDOWN, kPedal), Finger(SDL_FINGERUP, kPedal)},
                     {"pedal down", "update 1", "pedal up", "pedal click", "pedal exit"}},
        QuickTapCase{"TheMouseOnAPedalHoldsItThroughTheFrame",
                     {MouseButton(SDL_MOUSEBUTTONDOWN, kPedal), MouseButton(SDL_MOUSEBUTTONUP, kPedal),
                      MouseMotion({kPedal.x + 1, kPedal.y})},
                     {"pedal down", "update 1", "pedal up", "pedal click", "pedal exit"}},
        QuickTapCase{
            "LiftedOffThePedalItIsLetGoWithoutAClick",
            {Finger(SDL_FINGERDOWN, kPedal), Finger(SDL_FINGERMOTION, kGo), Finger(SDL_FINGERUP, kGo)},
            {"pedal down", "pedal exit", "update 1", "pedal up"}},
        QuickTapCase{"ASecondTapOfTheMouseReleasesTheFirst",
                     {MouseButton(SDL_MOUSEBUTTONDOWN, kPedal), MouseButton(SDL_MOUSEBUTTONUP, kPedal),
                      MouseButton(SDL_MOUSEBUTTONDOWN, kPedal), MouseButton(SDL_MOUSEBUTTONUP, kPedal)},
                     {"pedal down", "pedal up", "pedal click", "pedal exit", "pedal down", "update 1",
                      "pedal up", "pedal click", "pedal exit"}}),
    [](const ::testing::TestParamInfo<QuickTapCase>& run) { return std::string(run.param.name); });

TEST_F(InputRouterTest, AQuickTapOnAPedalDrivesTheCarForThatFrame) {
    // As the game's pedals do, its PointerDown and PointerUp write the car's throttle.
    Send(Finger(SDL_FINGERDOWN, kPedal));
    Send(Finger(SDL_FINGERUP, kPedal));
    EXPECT_EQ(Car().Throttle(), 1.0f) << "held until the frame has seen it";
    engine.RunFrame();
    EXPECT_EQ(Car().Throttle(), 0.0f);
}

// A tap released late is still released when everything lets go before the frame.
TEST_F(InputRouterTest, LosingTheFocusReleasesAQuickTapFirst) {
    Send(Finger(SDL_FINGERDOWN, kPedal));
    Send(Finger(SDL_FINGERUP, kPedal));
    Send(FocusLost());
    EXPECT_EQ(Notes(), (Entries{"pedal down", "pedal up", "pedal click", "pedal exit"}));
}

// --- the wheel --------------------------------------------------------------------------------

TEST_F(InputRouterTest, AFingerTurnsTheWheelAndItTurnsBackWhenLetGo) {
    Send(Finger(SDL_FINGERDOWN, kWheelTop));
    Send(Finger(SDL_FINGERMOTION, kWheelRight));
    EXPECT_NEAR(WheelAngle(), 90.0f, 1e-3f);
    EXPECT_NEAR(Car().Steer(), 0.2f, 1e-5f);
    engine.RunFrames(30);
    EXPECT_NEAR(WheelAngle(), 90.0f, 1e-3f) << "held, it stays";
    Send(Finger(SDL_FINGERUP, kWheelRight));
    engine.RunFrames(6);
    EXPECT_GT(WheelAngle(), 0.0f);
    EXPECT_LT(WheelAngle(), 90.0f);
    engine.RunFrames(54);
    EXPECT_EQ(WheelAngle(), 0.0f);
    EXPECT_EQ(Car().Steer(), 0.0f);
    EXPECT_EQ(Notes(), Entries{}) << "nothing else hears the wheel's finger";
}

TEST_F(InputRouterTest, TheMouseTurnsTheWheelAsAFingerDoes) {
    // The window's mouse: a hover first, then a press on the wheel dragged round it.
    Send(MouseMotion({1300, 300}));
    Send(MouseMotion(kWheelTop));
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, kWheelTop));
    Send(MouseMotion({1552, 448}));
    Send(MouseMotion(kWheelRight));
    EXPECT_NEAR(WheelAngle(), 90.0f, 0.5f);
    EXPECT_NEAR(Car().Steer(), 0.2f, 1e-3f);
    engine.RunFrames(30);
    EXPECT_NEAR(WheelAngle(), 90.0f, 0.5f) << "held, it stays";
    Send(MouseButton(SDL_MOUSEBUTTONUP, kWheelRight));
    engine.RunFrames(60);
    EXPECT_EQ(WheelAngle(), 0.0f);
    EXPECT_EQ(Car().Steer(), 0.0f);
    EXPECT_EQ(Notes(), Entries{}) << "nothing else hears the wheel's pointer";
}

}  // namespace
}  // namespace rr::input_test
