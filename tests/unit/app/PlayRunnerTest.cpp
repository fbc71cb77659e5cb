// The play-script runner's exit codes and messages: 0 when every expectation holds, 1 naming
// file:line, expected and actual at the first that does not, 2 for a script error. Each `expect`
// form both holds and fails, so a check that stops failing (or a tolerance that widens) shows.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/play/PlayRunner.hpp"
#include "app/play/ScriptLine.hpp"

namespace {

namespace fs = std::filesystem;

// Runs small play scripts inside the test process and compares the exit code and stderr with what
// a table row expects. PlayRunnerTest writes the row's script to a temporary file, passes it to
// RunScript, and turns the result into an exit code with ExitStatus. The output captures must
// surround that call, and the temporary folder goes once the run is over. Two tests stand apart
// from the tables: one passes paths that are not regular files, the other calls SplitWords
// directly, with no engine or file.
const fs::path kFixtures = fs::path(ROADRULES_SOURCE_DIR) / "tests/fixtures";

// One row of a table. Rows are filled by position, so a new field belongs at the end with a
// default, or the existing rows shift.
struct RunCase {
    const char* name;
    // An owning string, because the analytics rows build their script as kEvents + "...". A const
    // char* into that temporary would dangle by the time the test runs.
    std::string script;
    int exitCode;
    // Starts with the script line number, as in "2: unknown command", or with a space where no
    // line is to blame: " the script has no commands" matches "FILE: the script has no commands".
    const char* message;             // expected on stderr after "FILE:" ("" for none)
    // The default lets a row stop after its message; the rows that need the analytics objects name
    // their fixture as a fifth value.
    const char* fixture = "engine";  // the content under tests/fixtures/ the script runs against
};

// Has no state of its own. The Runs and Expectations tables both instantiate it, so a change to
// the test body affects both.
class PlayRunnerTest : public testing::TestWithParam<RunCase> {};

TEST_P(PlayRunnerTest, ExitCodeAndMessage) {
    const RunCase& c = GetParam();
    // A directory of its own, so runs of the suite side by side do not share script files.
    std::string dir = (fs::temp_directory_path() / "roadrules-runner-XXXXXX").string();
    // mkdtemp replaces the X's in `dir` itself, so from here on `dir` holds the real folder name.
    // The ASSERT ends the test on failure, before anything is written to a folder that does not
    // exist.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    // The case name becomes the file name, so it must be valid in a path as well as in a
    // googletest name: letters, digits and underscores.
    const fs::path file = fs::path(dir) / (std::string(c.name) + ".play");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before RunScript opens it.
    std::ofstream(file) << c.script;

    // googletest allows one capture per stream at a time, so both started here must be ended
    // below, or the next case aborts when it starts its own.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int code = ExitStatus(rr::play::RunScript(file, {kFixtures / c.fixture, {}, 60.0, 1}));
    const std::string err = testing::internal::GetCapturedStderr();
    // Ends the stdout capture and drops the text; what the script prints there is not part of the
    // check.
    testing::internal::GetCapturedStdout();
    // Removed before the expectations, so a failed check leaves no folder behind. `file` is only a
    // path and still serves to build the expected message.
    fs::remove_all(dir);

    EXPECT_EQ(code, c.exitCode);
    // Tests the first character: an empty message means stderr is not checked at all, so those
    // rows rest on the exit code alone.
    if (*c.message) {
        // Looks for the full path, a colon and the message anywhere in stderr, so other log lines
        // around it do no harm. A row may also give just the beginning, as ambiguous_type does
        // with "2: LifecycleLogger.label: ".
        EXPECT_NE(err.find(file.string() + ":" + c.message), std::string::npos) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PlayRunnerTest,
    testing::Values(
        RunCase{"holds", "boot\nexpect text #panel \"Paused\"\n", 0, ""},
        RunCase{"fails", "boot\n\n# comment\nexpect text #panel \"Nope\"\n", 1,
                "4: expected \"Nope\", got \"Paused\""},
        RunCase{"stops_at_first_failure", "boot\nexpect pref TotalCash 5\nexpect nosuch\n", 1,
                "2: expected TotalCash = 5, got no such key"},
        RunCase{"unknown_command", "boot\nfly away\n", 2, "2: unknown command \"fly\""},
        RunCase{"bad_path", "boot\nexpect field Text.nosuch 1\n", 2,
                "2: Text.nosuch: Text has no field \"nosuch\""},
        RunCase{"ambiguous_type", "boot\nexpect field LifecycleLogger.label \"\"\n", 2,
                "2: LifecycleLogger.label: "},
        RunCase{"bad_scene", "load Broken\n", 2,
                "1: scenes/Broken.json: objects[0].components[0].text: expected a string, got an integer"},
        RunCase{"unknown_scene", "load Nowhere\n", 2,
                "1: scene load: no scene named \"Nowhere\" in the build"},
        RunCase{"bad_number", "frames many\n", 2, "1: N must be a number, got \"many\""},
        // Numbers are decimal and bounded: hex, inf and nan are typos, and a wait of years a hang.
        RunCase{"hex_number", "wait 0x7fffffff\n", 2, "1: SECONDS must be a number, got \"0x7fffffff\""},
        RunCase{"infinite_number", "timescale inf\n", 2, "1: X must be a number, got \"inf\""},
        RunCase{"not_a_number", "wait nan\n", 2, "1: SECONDS must be a number, got \"nan\""},
        RunCase{"number_beyond_a_double", "wait 1e400\n", 2,
                "1: SECONDS must be from 0 to 86400, got \"1e400\""},
        RunCase{"wait_too_long", "wait 86400.5\n", 2, "1: SECONDS must be from 0 to 86400, got \"86400.5\""},
        RunCase{"frames_too_many", "frames 2147483647\n", 2,
                "1: N must be from 0 to 1000000, got \"2147483647\""},
        RunCase{"empty_script", "", 2, " the script has no commands"},
        RunCase{"only_comments", "# boot\n\n", 2, " the script has no commands"},
        RunCase{"unterminated_quote", "boot\nexpect text #panel \"Paused\n", 2, "2: unterminated quote"},
        RunCase{"bad_value_type", "boot\nset #panel/Text.text 5\n", 2,
                "2: set #panel/Text.text: expected a string"},
        RunCase{"index_outside", "boot\nexpect field #timeline/DemoTimeline.panel.children[3] 1\n", 2,
                "2: #timeline/DemoTimeline.panel.children[3]: #timeline/DemoTimeline.panel.children has no "
                "child 3"}),
    [](const testing::TestParamInfo<RunCase>& run) { return std::string(run.param.name); });

// In the analytics fixture: two events after the mark, the first with a name the real service
// would drop.
const std::string kEvents =
    "boot\nwait 0.5\nmark\n"
    "call FirebaseAnalyticsHandler.LogFirebaseEvent \"Main Menu\"\n"
    "call FirebaseAnalyticsHandler.LogFirebaseEvent \"MAINMENU\"\n";

// tests/fixtures/engine, scene First: A (active), B (active; its logger disabled) with child C,
// Hidden (inactive), Panel (inactive; Text "Paused", AudioSource at volume 0.5), OpenButton (shows
// Panel and plays its sound), Timeline (DemoTimeline, panel -> Panel). tests/fixtures/analytics,
// scene Start: the analytics objects, whose dependency check answers within 0.5 s.

INSTANTIATE_TEST_SUITE_P(
    Expectations, PlayRunnerTest,
    testing::Values(
        RunCase{"active_holds", "boot\nexpect active #a\n", 0, ""},
        RunCase{"active_fails", "boot\nexpect active #panel\n", 1, "2: expected #panel active, got inactive"},
        RunCase{"inactive_holds", "boot\nexpect inactive #panel\n", 0, ""},
        RunCase{"inactive_fails", "boot\nexpect inactive #a\n", 1, "2: expected #a inactive, got active"},
        RunCase{"visible_holds", "boot\nexpect visible #c\n", 0, ""},
        // C keeps its own active flag when its parent hides: active, yet not visible.
        RunCase{"visible_fails", "boot\nset #b.active false\nexpect active #c\nexpect visible #c\n", 1,
                "4: expected #c visible, got not visible"},
        RunCase{"text_holds", "boot\nexpect text #panel/Text.text \"Paused\"\n", 0, ""},
        RunCase{"text_fails", "boot\nexpect text #panel/Text.text \"paused\"\n", 1,
                "2: expected \"paused\", got \"Paused\""},
        RunCase{
            "field_holds",
            "boot\nexpect field #panel/Text.text \"Paused\"\nexpect field #b/LifecycleLogger.enabled false\n"
            "expect field #timeline/DemoTimeline.panel panel\nexpect field #timeline/DemoTimeline.panel "
            "\"#panel\"\n",
            0, ""},
        RunCase{"field_fails_bool", "boot\nexpect field #b/LifecycleLogger.enabled true\n", 1,
                "2: expected #b/LifecycleLogger.enabled = true, got false"},
        RunCase{"field_fails_string", "boot\nexpect field #panel/Text.text \"Paused!\"\n", 1,
                "2: expected #panel/Text.text = \"Paused!\", got \"Paused\""},
        RunCase{"field_fails_object", "boot\nexpect field #timeline/DemoTimeline.panel open\n", 1,
                "2: expected #timeline/DemoTimeline.panel = \"open\", got \"#panel\""},
        // Numbers match within 1e-4 either way: a zero makes the difference exact.
        RunCase{"field_tolerance_holds",
                "boot\nset #panel/AudioSource.volume 0\nexpect field #panel/AudioSource.volume 0.0001\n"
                "expect field #panel/AudioSource.volume -0.0001\n",
                0, ""},
        RunCase{"field_tolerance_fails",
                "boot\nset #panel/AudioSource.volume 0\nexpect field #panel/AudioSource.volume 0.00011\n", 1,
                "3: expected #panel/AudioSource.volume = 0.00011, got 0.0"},
        RunCase{"pref_holds", "pref set TotalCash 5\nboot\nexpect pref TotalCash 5\n", 0, ""},
        RunCase{"pref_fails", "pref set TotalCash 5\nboot\nexpect pref TotalCash 6\n", 1,
                "3: expected TotalCash = 6, got 5"},
        RunCase{"nopref_holds", "pref set TotalCash 5\npref del TotalCash\nboot\nexpect nopref TotalCash\n",
                0, ""},
        RunCase{"nopref_fails", "pref set TotalCash 5\nboot\nexpect nopref TotalCash\n", 1,
                "3: expected no key TotalCash, got TotalCash = 5"},
        RunCase{"timescale_holds", "boot\nexpect timescale 1\ntimescale 0\nexpect timescale 0.0001\n", 0, ""},
        RunCase{"timescale_fails", "boot\ntimescale 0\nexpect timescale 0.00011\n", 1,
                "3: expected timescale 0.00011, got 0.0"},
        RunCase{"scene_holds", "boot\nexpect scene First\nexpect scene 0\n", 0, ""},
        RunCase{"scene_fails", "boot\nexpect scene Second\n", 1, "2: expected scene Second, got First (0)"},
        RunCase{"volume_holds",
                "boot\nexpect volume #panel 0.5\nset #panel/AudioSource.volume 0\n"
                "expect volume #panel 0.0001\n",
                0, ""},
        RunCase{"volume_fails", "boot\nset #panel/AudioSource.volume 0\nexpect volume #panel 0.00011\n", 1,
                "3: expected volume 0.00011, got 0.0"},
        RunCase{"played_holds", "boot\nmark\nclick #open\nexpect played #panel\n", 0, ""},
        RunCase{"played_fails", "boot\nclick #open\nmark\nexpect played #panel\n", 1,
                "4: expected #panel played, got not played since the mark"},
        RunCase{"present_holds", "boot\nexpect present #timeline/DemoTimeline.panel\n", 0, ""},
        RunCase{"present_fails",
                "boot\nset #timeline/DemoTimeline.panel null\nexpect present #timeline/DemoTimeline.panel\n",
                1, "3: expected #timeline/DemoTimeline.panel present, got absent"},
        RunCase{"absent_holds",
                "boot\nset #timeline/DemoTimeline.panel null\nexpect absent #timeline/DemoTimeline.panel\n",
                0, ""},
        RunCase{"absent_fails", "boot\nexpect absent #timeline/DemoTimeline.panel\n", 1,
                "2: expected #timeline/DemoTimeline.panel absent, got \"#panel\""},
        RunCase{"quit_holds", "boot\napp quit\nexpect quit\n", 0, ""},
        RunCase{"quit_fails", "boot\nexpect quit\n", 1,
                "2: expected the app to have quit, got still running"},
        RunCase{"log_holds", "boot\nexpect log \"A: Awake\"\n", 0, ""},
        RunCase{"log_fails", "boot\nmark\nexpect log \"A: Awake\"\n", 1,
                "3: expected log line \"A: Awake\", got no such line since the mark"},
        RunCase{"nolog_holds", "boot\nmark\nexpect nolog \"A: Awake\"\n", 0, ""},
        RunCase{"nolog_fails", "boot\nexpect nolog \"A: Awake\"\n", 1,
                "2: expected no log line \"A: Awake\", got 1"},
        RunCase{"logcount_holds", "boot\nexpect logcount 1 \"A: Awake\"\nexpect logcount 0 \"A: Start\"\n", 0,
                ""},
        RunCase{"logcount_fails", "boot\nexpect logcount 2 \"A: Awake\"\n", 1,
                "2: expected 2 of \"A: Awake\", got 1"},
        RunCase{"error_holds",
                "analytics deps UnavailableMissing\nboot\nwait 0.5\n"
                "expect error \"Could not resolve all Firebase dependencies: UnavailableMissing\"\n",
                0, "", "analytics"},
        // An info line is no error line.
        RunCase{"error_fails", "boot\nexpect log \"A: Awake\"\nexpect error \"A: Awake\"\n", 1,
                "3: expected error line \"A: Awake\", got no such error line since the mark"},
        RunCase{"event_holds", kEvents + "expect event first \"MAINMENU\"\n", 0, "", "analytics"},
        RunCase{
            "event_fails", kEvents + "expect event first \"GamePlay\"\n", 1,
            "6: expected event first \"GamePlay\", got first \"Main Menu\" (would be dropped: event name has "
            "characters other than letters, digits and underscores), first \"MAINMENU\"",
            "analytics"},
        RunCase{"noevent_holds", kEvents + "expect noevent first \"GamePlay\"\n", 0, "", "analytics"},
        RunCase{"noevent_fails", kEvents + "expect noevent first \"MAINMENU\"\n", 1,
                "6: expected no event first \"MAINMENU\", got 1 since the mark: first \"MAINMENU\"",
                "analytics"},
        RunCase{"dropped_holds", kEvents + "expect dropped first \"Main Menu\"\n", 0, "", "analytics"},
        RunCase{"dropped_fails", kEvents + "expect dropped first \"MAINMENU\"\n", 1,
                "6: expected dropped event first \"MAINMENU\", got the real service would accept it",
                "analytics"},
        // A script that misuses an expectation is wrong, not failed.
        RunCase{"expect_alone", "boot\nexpect\n", 2, "2: usage: expect WHAT ..."},
        RunCase{"expect_unknown", "boot\nexpect nosuch #a\n", 2, "2: unknown command \"expect nosuch\""},
        RunCase{"expect_missing_path", "boot\nexpect active\n", 2,
                "2: usage: expect active|inactive|visible PATH"},
        RunCase{"expect_not_a_text", "boot\nexpect text #a \"A\"\n", 2, "2: #a is not a text"},
        RunCase{"expect_no_audio_source", "boot\nexpect volume #a 1\n", 2, "2: #a has no AudioSource"},
        RunCase{"expect_pref_not_integer", "boot\nexpect pref TotalCash 1.5\n", 2,
                "2: N must be a 32-bit integer, got 1.5"}),
    [](const testing::TestParamInfo<RunCase>& run) { return std::string(run.param.name); });

// What is not a regular file is not a script: nothing is read from it, so nothing passes or hangs.
TEST(PlayRunnerFileTest, SomethingOtherThanAFileIsNoScript) {
    std::string dir = (fs::temp_directory_path() / "roadrules-runner-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const fs::path fifo = fs::path(dir) / "fifo.play";
    // Nothing ever opens this pipe for writing, so a runner that opened it for a plain blocking
    // read would wait forever.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Each path would go wrong in its own way if it were read: the pipe blocks, /dev/null looks
    // like an empty script, and /dev/zero has no end. A directory can be opened on some systems
    // and fails only on reading.
    for (const fs::path& file : {fs::path(dir), fifo, fs::path("/dev/null"), fs::path("/dev/zero")}) {
        // Adds the path to a failure's output, since all four share the same checks.
        SCOPED_TRACE(file.string());
        testing::internal::CaptureStderr();
        const int code = ExitStatus(rr::play::RunScript(file, {kFixtures / "engine", {}, 60.0, 1}));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2);
        // Compares the whole of stderr, unlike the table test: one line, no script line number,
        // and nothing else printed before or after it.
        EXPECT_EQ(err,
                  file.string() + ": cannot read the script (something other than a file is in its place)\n");
    }
    fs::remove_all(dir);
}

// A # directly before a name, as in #id, belongs to a word; the one followed by a space starts a
// comment and the rest of the line is dropped.
TEST(ScriptLineTest, SplitsWordsQuotesAndComments) {
    auto words = rr::play::SplitWords(R"(expect text #id/Text.text "a \"b\" c" # a comment)");
    // The result holds either words or an error, so this is asserted before it is dereferenced.
    ASSERT_TRUE(words);
    // Four words come out. The quoted one stays whole despite its spaces and keeps its outer quote
    // marks, while each \" inside it becomes a bare quote.
    EXPECT_EQ(*words, (std::vector<std::string>{"expect", "text", "#id/Text.text", "\"a \"b\" c\""}));
    // A comment line succeeds with no words and is not an error, so callers must check for an
    // empty list before reading the first word.
    EXPECT_TRUE(rr::play::SplitWords("# only a comment")->empty());
    const auto unclosed = rr::play::SplitWords("say \"unclosed");
    // Asserted first, because the error text is read only from a result that failed.
    ASSERT_FALSE(unclosed);
    EXPECT_EQ(unclosed.Error(), "unterminated quote");
}

}  // namespace
