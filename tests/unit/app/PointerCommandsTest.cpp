// The screen, tap and touch commands' script errors: each names what is wrong and stops the
// script with exit code 2. What taps and touches do is shown by tests/play/pointer/.

#include <gtest/gtest.h>

#include <ostream>

#include "ScriptRun.hpp"

namespace rr::test {
namespace {

const std::filesystem::path kPointerFixture =
    std::filesystem::path(ROADRULES_SOURCE_DIR) / "tests/fixtures/pointer";

struct BadPointerScript {
    const char* name;
    const char* script;
    const char* message;  ///< after "FILE:LINE: ", the line being the script's last
};
void PrintTo(const BadPointerScript& c, std::ostream* out) {
    *out << c.name;
}

class PointerCommandsTest : public ::testing::TestWithParam<BadPointerScript> {};

TEST_P(PointerCommandsTest, StopsWithAMessage) {
    const BadPointerScript& c = GetParam();
    const ScriptRun run = RunScriptText(c.name, c.script, kPointerFixture);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find(run.file + ":" + c.message), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, PointerCommandsTest,
    ::testing::Values(
        BadPointerScript{
            "OneNumber", "screen 1280\n",
            "1: screen WxH takes two whole numbers from 1 to 16384 such as 1280x720, got \"1280\""},
        BadPointerScript{
            "NoPixels", "screen 0x720\n",
            "1: screen WxH takes two whole numbers from 1 to 16384 such as 1280x720, got \"0x720\""},
        BadPointerScript{
            "TrailingText", "screen 1280x720px\n",
            "1: screen WxH takes two whole numbers from 1 to 16384 such as 1280x720, got \"1280x720px\""},
        BadPointerScript{"OffTheDefaultScreen", "boot\ntap 1920 10\n",
                         "2: (1920, 10) is off the 1920x1080 screen"},
        BadPointerScript{"OffTheScreenSet", "boot\nscreen 1280x720\ntap 100 720\n",
                         "3: (100, 720) is off the 1280x720 screen"},
        BadPointerScript{"NotANumber", "boot\ntap left 10\n", "2: X must be a number, got \"left\""},
        BadPointerScript{"LiftedBeforeDown", "boot\ntouch up 0 10 10\n", "2: finger 0 is not down"},
        BadPointerScript{"MovedAfterLifting",
                         "boot\ntouch down 3 10 10\ntouch up 3 10 10\ntouch move 3 20 20\n",
                         "4: finger 3 is not down"},
        BadPointerScript{"DownTwice", "boot\ntouch down 0 10 10\ntouch down 0 20 20\n",
                         "3: finger 0 is already down"},
        BadPointerScript{"NegativeFinger", "boot\ntouch down -1 10 10\n",
                         "2: ID must be a whole number from 0, got -1"},
        BadPointerScript{"UnknownPhase", "boot\ntouch lift 0 10 10\n",
                         "2: usage: touch down|move|up ID X Y"}),
    [](const ::testing::TestParamInfo<BadPointerScript>& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace rr::test
