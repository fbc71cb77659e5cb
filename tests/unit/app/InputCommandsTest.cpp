// The key and pad commands' script errors: each names what is wrong and stops the script with
// exit code 2. What keys and pads do is shown by tests/play/input/.

#include <gtest/gtest.h>

#include <ostream>

#include "ScriptRun.hpp"

namespace rr::test {
namespace {

class InputCommandsTest : public ::testing::TestWithParam<BadScript> {};

// The run and its checks are in the shared helper, so a new script error needs only a row in the
// list below.
TEST_P(InputCommandsTest, StopsWithAMessage) {
    ExpectStopsWithItsMessage(GetParam(), kPointerFixture);
}

// Ranges go by axis: -0.2 is refused for righttrigger, which runs from 0 to 1, though leftx, from
// -1 to 1, has room for it. A missing phase and a wrong one get the same usage line. Each row's
// first string becomes the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Errors, InputCommandsTest,
    ::testing::Values(
        BadScript{"UnknownKey", "boot\nkey Esc down\n",
                  "2: unknown key \"Esc\" (an SDL key name such as Escape, Space, Return, Left, A, F1)"},
        BadScript{"KeyWithoutPhase", "boot\nkey Escape\n", "2: usage: key NAME down|up"},
        BadScript{"KeyPressed", "boot\nkey Escape pressed\n", "2: usage: key NAME down|up"},
        BadScript{
            "UnknownButton", "boot\npad jump down\n",
            "2: unknown gamepad button \"jump\" (an SDL name such as a, b, start, leftshoulder, dpleft)"},
        BadScript{"ButtonWithoutPhase", "boot\npad a\n",
                  "2: usage: pad BUTTON down|up | pad axis NAME VALUE | pad unplug"},
        BadScript{"UnknownAxis", "boot\npad axis throttle 1\n",
                  "2: unknown gamepad axis \"throttle\" (leftx, lefty, rightx, righty, lefttrigger or "
                  "righttrigger)"},
        BadScript{"StickPastItsTravel", "boot\npad axis leftx 1.5\n",
                  "2: VALUE of leftx must be from -1 to 1, got 1.5"},
        BadScript{"TriggerBelowRest", "boot\npad axis righttrigger -0.2\n",
                  "2: VALUE of righttrigger must be from 0 to 1, got -0.2"},
        BadScript{"AxisNotANumber", "boot\npad axis leftx far\n", "2: VALUE must be a number, got \"far\""},
        BadScript{"UnplugWithMore", "boot\npad unplug now\n", "2: usage: pad unplug"}),
    [](const ::testing::TestParamInfo<BadScript>& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace rr::test
