// The play-script runner's exit codes and messages: 0 when every expectation holds, 1 naming
// file:line, expected and actual at the first that does not, 2 for a script error.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/play/PlayRunner.hpp"
#include "app/play/ScriptLine.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(ROADRULES_SOURCE_DIR) / "tests/fixtures/engine";

struct RunCase {
    const char* name;
    const char* script;
    int exitCode;
    const char* message;  // expected on stderr ("" for none)
};

class PlayRunnerTest : public testing::TestWithParam<RunCase> {};

TEST_P(PlayRunnerTest, ExitCodeAndMessage) {
    const RunCase& c = GetParam();
    const fs::path file = fs::temp_directory_path() / (std::string("roadrules-runner-") + c.name + ".play");
    std::ofstream(file) << c.script;

    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int code = rr::play::RunScript(file, {kFixtures, {}, 60.0, 1});
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    fs::remove(file);

    EXPECT_EQ(code, c.exitCode);
    if (*c.message) {
        EXPECT_NE(err.find(file.string() + ":" + c.message), std::string::npos) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PlayRunnerTest,
    testing::Values(
        RunCase{"holds", "boot\nexpect text #panel \"Paused\"\n", 0, ""},
        RunCase{"fails", "boot\n\n# comment\nexpect text #panel \"Nope\"\n", 1, "4: expected \"Nope\", got \"Paused\""},
        RunCase{"stops_at_first_failure", "boot\nexpect pref TotalCash 5\nexpect nosuch\n", 1,
                "2: expected TotalCash = 5, got no such key"},
        RunCase{"unknown_command", "boot\nfly away\n", 2, "2: unknown command \"fly\""},
        RunCase{"bad_path", "boot\nexpect field Text.nosuch 1\n", 2, "2: Text.nosuch: Text has no field \"nosuch\""},
        RunCase{"ambiguous_type", "boot\nexpect field LifecycleLogger.label \"\"\n", 2, "2: LifecycleLogger.label: "},
        RunCase{"bad_scene", "load Broken\n", 2,
                "1: scenes/Broken.json: objects[0].components[0].text: expected a string, got an integer"},
        RunCase{"unknown_scene", "load Nowhere\n", 2, "1: scene load: no scene named \"Nowhere\" in the build"},
        RunCase{"bad_number", "frames many\n", 2, "1: N must be a number, got \"many\""},
        RunCase{"unterminated_quote", "boot\nexpect text #panel \"Paused\n", 2, "2: unterminated quote"},
        RunCase{"bad_value_type", "boot\nset #panel/Text.text 5\n", 2, "2: set #panel/Text.text: expected a string"},
        RunCase{"index_outside", "boot\nexpect field #timeline/DemoTimeline.panel.children[3] 1\n", 2,
                "2: #timeline/DemoTimeline.panel.children[3]: #timeline/DemoTimeline.panel.children has no child 3"}),
    [](const testing::TestParamInfo<RunCase>& run) { return std::string(run.param.name); });

TEST(ScriptLineTest, SplitsWordsQuotesAndComments) {
    std::string error;
    auto words = rr::play::SplitWords(R"(expect text #id/Text.text "a \"b\" c" # a comment)", error);
    ASSERT_TRUE(words);
    EXPECT_EQ(*words, (std::vector<std::string>{"expect", "text", "#id/Text.text", "\"a \"b\" c\""}));
    EXPECT_TRUE(rr::play::SplitWords("# only a comment", error)->empty());
    EXPECT_FALSE(rr::play::SplitWords("say \"unclosed", error));
}

}  // namespace
