// The router as the window's door: losing the focus lets go of everything, and events through
// SDL's real queue act in the frame that follows, a thousand of them at once.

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

TEST_F(InputRouterTest, LosingTheFocusLetsGoOfEverything) {
    Send(KeyEvent(SDL_KEYDOWN, SDLK_UP));
    // A finger takes the wheel at its top and drags it a quarter turn to the right, so a key and a
    // finger are both held when the focus goes.
    Send(Finger(SDL_FINGERDOWN, kWheelTop));
    Send(Finger(SDL_FINGERMOTION, kWheelRight));
    Send(FocusLost());
    // There is no "pedal click": losing the focus cancels the press, where a key's own release
    // would complete it.
    EXPECT_EQ(Notes(), (Entries{"pedal down", "pedal up"}));
    EXPECT_EQ(Car().Throttle(), 0.0f);
    Send(KeyEvent(SDL_KEYUP, SDLK_UP));
    EXPECT_EQ(Notes(), (Entries{"pedal down", "pedal up"})) << "the late release is of nothing";
    // The finger is never lifted, so only the lost focus can have released the wheel, which then
    // needs frames to turn back.
    engine.RunFrames(60);
    EXPECT_EQ(WheelAngle(), 0.0f) << "the wheel was let go";
}

// --- SDL's own queue --------------------------------------------------------------------------

TEST_F(InputRouterTest, EventsPumpedFromSdlsQueueActInTheFrameThatFollows) {
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event events[] = {KeyEvent(SDL_KEYDOWN, SDLK_RETURN), KeyEvent(SDL_KEYUP, SDLK_RETURN),
                          Finger(SDL_FINGERDOWN, kPedal), Finger(SDL_FINGERUP, kPedal)};
    // `SDL_PushEvent` returns 1 when the event is queued, 0 when it is filtered out and a negative
    // number on failure.
    for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Send(e);
    SDL_Quit();
    engine.RunFrame();
    // The presses act as soon as they are handed over, before the frame. The finger's release
    // waits for the frame's end, so "update 1" falls between "pedal down" and "pedal up" and the
    // game sees even the quickest tap held for a frame.
    EXPECT_EQ(InputRecorder::entries,
              (Entries{"go click", "pedal down", "update 1", "pedal up", "pedal click", "pedal exit"}));
}

TEST_F(InputRouterTest, AThousandEventsInOneFrameAllActAndTheGameGoesOn) {
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Two fingers drumming on the pedal and the button while the keys and a pad's trigger work.
    for (int i = 0; i < 125; ++i) {
        // Eight events a round for 125 rounds make the thousand. The button's tap lies inside the
        // pedal's, so two fingers are down at once.
        SDL_Event burst[] = {Finger(SDL_FINGERDOWN, kPedal, 1),
                             Finger(SDL_FINGERDOWN, kGo, 2),
                             Finger(SDL_FINGERUP, kGo, 2),
                             Finger(SDL_FINGERUP, kPedal, 1),
                             KeyEvent(SDL_KEYDOWN, SDLK_LEFT),
                             KeyEvent(SDL_KEYUP, SDLK_LEFT),
                             PadAxisEvent(5, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767),
                             PadAxisEvent(5, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0)};
        for (SDL_Event& e : burst) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    int taken = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        Send(e);
        ++taken;
    }
    SDL_Quit();
    engine.RunFrame();
    // An exact count shows that the queue dropped nothing and that no event of SDL's own slipped
    // in.
    EXPECT_EQ(taken, 1000);
    const Entries notes = Notes();
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "go click"), 125);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "pedal click"), 125);
    // Every round ends with the arrow released and the trigger back at 0, so nothing may stay
    // applied.
    EXPECT_EQ(Car().Brake(), 0.0f);
    EXPECT_EQ(Car().Steer(), 0.0f);
    // All the rounds come before a single frame, yet each press must get its own release instead
    // of merging with the others.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "pedal up"), 125)
        << "the quick taps let go at the frame's end";
    EXPECT_EQ(std::count(InputRecorder::entries.begin(), InputRecorder::entries.end(), "update 1"), 1);
}

}  // namespace
}  // namespace rr::input_test
