// Keys and pad buttons as actions, through the router as the window hands them over: a key presses
// the topmost element of its action, held keys repeat nothing, the keys drive the car as well as
// pressing the pedal, and the arrows turn the on-screen wheel instead of pressing anything.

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

// --- keys press the topmost element of their action ------------------------------------------

struct KeyCase {
    const char* name;
    // Runs before the first event to change the freshly loaded scene; null uses the scene as it
    // stands. A plain function pointer is enough because the lambdas below capture nothing.
    void (*arrange)(InputRouterTest&);
    std::vector<SDL_Event> events;
    // Compared whole and in order, so a note too many fails as surely as a missing one; an empty
    // list means the keys reached no element.
    Entries notes;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture already derives from `Test`, so only the parameter interface is added. Each case
// gets its own fixture and scene, and what `arrange` hides or disables does not leak into the
// next.
class InputKeyTest : public InputRouterTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(InputKeyTest, PressesTheTopmostElementOfItsAction) {
    const KeyCase& c = GetParam();
    if (c.arrange) c.arrange(*this);
    for (const SDL_Event& e : c.events) Send(e);
    EXPECT_EQ(Notes(), c.notes);
}

// The case names become test names, so they must be unique and made of letters, digits or
// underscores. In the two-key case Up notes "pedal down", W adds nothing, letting go of Up leaves
// the pedal held by W, and only W's release notes "pedal up" and "pedal click".
INSTANTIATE_TEST_SUITE_P(
    Keys, InputKeyTest,
    ::testing::Values(
        KeyCase{"AButtonClicksOnKeyDown", nullptr, {KeyEvent(SDL_KEYDOWN, SDLK_RETURN)}, {"go click"}},
        KeyCase{"HeldKeysRepeatNothing",
                nullptr,
                {KeyEvent(SDL_KEYDOWN, SDLK_RETURN), KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, 1),
                 KeyEvent(SDL_KEYDOWN, SDLK_RETURN), KeyEvent(SDL_KEYUP, SDLK_RETURN)},
                {"go click"}},
        KeyCase{"ATriggerIsHeldUntilTheKeyLetsGo",
                nullptr,
                {KeyEvent(SDL_KEYDOWN, SDLK_UP), KeyEvent(SDL_KEYUP, SDLK_UP)},
                {"pedal down", "pedal up", "pedal click"}},
        KeyCase{"TwoKeysOfOneActionPressItOnce",
                nullptr,
                {KeyEvent(SDL_KEYDOWN, SDLK_UP), KeyEvent(SDL_KEYDOWN, SDLK_w), KeyEvent(SDL_KEYUP, SDLK_UP),
                 KeyEvent(SDL_KEYUP, SDLK_w)},
                {"pedal down", "pedal up", "pedal click"}},
        KeyCase{"EscapeWithNothingToGoBackFromPauses",
                nullptr,
                {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)},
                {"pause click"}},
        KeyCase{"EscapeClosesTheDialogOnTopFirst",
                [](InputRouterTest& f) { f.Object("shade").SetActive(true); },
                {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)},
                {"close click"}},
        KeyCase{"PausePausesUnderTheDialogToo",
                [](InputRouterTest& f) { f.Object("shade").SetActive(true); },
                {KeyEvent(SDL_KEYDOWN, SDLK_p)},
                {"pause click"}},
        KeyCase{"AHiddenElementTakesNoKey",
                [](InputRouterTest& f) { f.Object("go").SetActive(false); },
                {KeyEvent(SDL_KEYDOWN, SDLK_RETURN)},
                {}},
        KeyCase{"ADisabledShortcutTakesNoKey",
                [](InputRouterTest& f) { f.Object("go").GetComponent<KeyShortcut>()->SetEnabled(false); },
                {KeyEvent(SDL_KEYDOWN, SDLK_RETURN)},
                {}},
        KeyCase{
            "AKeyWithControlBelongsToTheWindow",
            nullptr,
            {KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LCTRL), KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_RALT)},
            {}},
        KeyCase{"AKeyTheGameDoesNotUse", nullptr, {KeyEvent(SDL_KEYDOWN, SDLK_z)}, {}}),
    [](const ::testing::TestParamInfo<KeyCase>& run) { return std::string(run.param.name); });

TEST_F(InputRouterTest, TheKeysDriveTheCarAsWellAsPressingThePedal) {
    Send(KeyEvent(SDL_KEYDOWN, SDLK_UP));
    EXPECT_EQ(Car().Throttle(), 1.0f);
    // The scene has no element for the brake, so Space has to reach the car without pressing
    // anything.
    Send(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
    EXPECT_EQ(Car().Brake(), 1.0f);
    Send(KeyEvent(SDL_KEYUP, SDLK_UP));
    Send(KeyEvent(SDL_KEYUP, SDLK_SPACE));
    EXPECT_EQ(Car().Throttle(), 0.0f);
    EXPECT_EQ(Car().Brake(), 0.0f);
}

TEST_F(InputRouterTest, TheArrowsTurnTheWheel) {
    Send(KeyEvent(SDL_KEYDOWN, SDLK_LEFT));
    // The wheel turns over frames, not on the key event. The exact comparison below needs it to
    // have reached its stop at -450 degrees, which is full left steer.
    engine.RunFrames(60);
    EXPECT_EQ(WheelAngle(), -450.0f);
    EXPECT_EQ(Car().Steer(), -1.0f);
    Send(KeyEvent(SDL_KEYUP, SDLK_LEFT));
    // With the key up the wheel needs frames again to come back to the centre.
    engine.RunFrames(60);
    EXPECT_EQ(Car().Steer(), 0.0f);
}

}  // namespace
}  // namespace rr::input_test
