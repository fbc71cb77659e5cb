// The key and pad commands' script errors: each names what is wrong and stops the script with
// exit code 2. What keys and pads do is shown by tests/play/input/.

#include <gtest/gtest.h>

#include <ostream>

#include "ScriptRun.hpp"

namespace rr::test {
namespace {

const std::filesystem::path kPointerFixture =
    std::filesystem::path(ROADRULES_SOURCE_DIR) / "tests/fixtures/pointer";

struct BadInputScript {
    const char* name;
    const char* script;
    const char* message;  ///< after "FILE:LINE: ", the line being the script's last
};
void PrintTo(const BadInputScript& c, std::ostream* out) {
    *out << c.name;
}

class InputCommandsTest : public ::testing::TestWithParam<BadInputScript> {};

TEST_P(InputCommandsTest, StopsWithAMessage) {
    const BadInputScript& c = GetParam();
    const ScriptRun run = RunScriptText(c.name, c.script, kPointerFixture);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find(run.file + ":" + c.message), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, InputCommandsTest,
    ::testing::Values(
        BadInputScript{"UnknownKey", "boot\nkey Esc down\n",
                       "2: unknown key \"Esc\" (an SDL key name such as Escape, Space, Return, Left, A, F1)"},
        BadInputScript{"KeyWithoutPhase", "boot\nkey Escape\n", "2: usage: key NAME down|up"},
        BadInputScript{"KeyPressed", "boot\nkey Escape pressed\n", "2: usage: key NAME down|up"},
        BadInputScript{
            "UnknownButton", "boot\npad jump down\n",
            "2: unknown gamepad button \"jump\" (an SDL name such as a, b, start, leftshoulder, dpleft)"},
        BadInputScript{"ButtonWithoutPhase", "boot\npad a\n",
                       "2: usage: pad BUTTON down|up | pad axis NAME VALUE | pad unplug"},
        BadInputScript{"UnknownAxis", "boot\npad axis throttle 1\n",
                       "2: unknown gamepad axis \"throttle\" (leftx, lefty, rightx, righty, lefttrigger or "
                       "righttrigger)"},
        BadInputScript{"StickPastItsTravel", "boot\npad axis leftx 1.5\n",
                       "2: VALUE of leftx must be from -1 to 1, got 1.5"},
        BadInputScript{"TriggerBelowRest", "boot\npad axis righttrigger -0.2\n",
                       "2: VALUE of righttrigger must be from 0 to 1, got -0.2"},
        BadInputScript{"AxisNotANumber", "boot\npad axis leftx far\n",
                       "2: VALUE must be a number, got \"far\""},
        BadInputScript{"UnplugWithMore", "boot\npad unplug now\n", "2: usage: pad unplug"}),
    [](const ::testing::TestParamInfo<BadInputScript>& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace rr::test
