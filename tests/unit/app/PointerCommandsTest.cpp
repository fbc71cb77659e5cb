// The screen, tap and touch commands' script errors: each names what is wrong and stops the
// script with exit code 2. What taps and touches do is shown by tests/play/pointer/.

#include <gtest/gtest.h>

#include <ostream>

#include "ScriptRun.hpp"

namespace rr::test {
namespace {

// Runs scripts with a mistake in a screen, tap or touch command and expects the message that
// belongs to it. The table below supplies name, script and message; the test body passes each row
// on with the pointer fixture.
class PointerCommandsTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(PointerCommandsTest, StopsWithAMessage) {
    ExpectStopsWithItsMessage(GetParam(), kPointerFixture);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, PointerCommandsTest,
    ::testing::Values(
        BadScript{"OneNumber", "screen 1280\n",
                  "1: screen WxH takes two whole numbers from 1 to 16384 such as 1280x720, got \"1280\""},
        BadScript{"NoPixels", "screen 0x720\n",
                  "1: screen WxH takes two whole numbers from 1 to 16384 such as 1280x720, got \"0x720\""},
        BadScript{
            "TrailingText", "screen 1280x720px\n",
            "1: screen WxH takes two whole numbers from 1 to 16384 such as 1280x720, got \"1280x720px\""},
        BadScript{"OffTheDefaultScreen", "boot\ntap 1920 10\n", "2: (1920, 10) is off the 1920x1080 screen"},
        BadScript{"OffTheScreenSet", "boot\nscreen 1280x720\ntap 100 720\n",
                  "3: (100, 720) is off the 1280x720 screen"},
        BadScript{"NotANumber", "boot\ntap left 10\n", "2: X must be a number, got \"left\""},
        BadScript{"LiftedBeforeDown", "boot\ntouch up 0 10 10\n", "2: finger 0 is not down"},
        BadScript{"MovedAfterLifting", "boot\ntouch down 3 10 10\ntouch up 3 10 10\ntouch move 3 20 20\n",
                  "4: finger 3 is not down"},
        BadScript{"DownTwice", "boot\ntouch down 0 10 10\ntouch down 0 20 20\n",
                  "3: finger 0 is already down"},
        BadScript{"NegativeFinger", "boot\ntouch down -1 10 10\n",
                  "2: ID must be a whole number from 0, got -1"},
        BadScript{"UnknownPhase", "boot\ntouch lift 0 10 10\n", "2: usage: touch down|move|up ID X Y"}),
    [](const ::testing::TestParamInfo<BadScript>& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace rr::test
