// The web page's arguments: what the page passes is read as the command line's `play` reads it;
// anything else is refused with a line naming what was wrong.

#include "app/window/PageArguments.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rr::window {
namespace {

// Lets a test write its arguments as a braced list. The vector ends with this call, but the views
// in it point at string literals, which last as long as the program.
Result<PageArguments> Parse(std::vector<std::string_view> arguments) {
    return ParsePageArguments(arguments);
}

TEST(PageArgumentsTest, ReadsWhatThePagePasses) {
    // The order matters: the data folder comes before "play" and the window after it; the refusals
    // below include the folder given after.
    const auto phone = Parse({"--data-dir", "/saves", "play", "--window", "844x390"});
    ASSERT_TRUE(phone) << phone.Error();
    EXPECT_EQ(phone->dataDir, "/saves");
    ASSERT_TRUE(phone->window);
    EXPECT_EQ(phone->window->width, 844);
    EXPECT_EQ(phone->window->height, 390);
    EXPECT_FALSE(phone->software);
    EXPECT_FALSE(phone->autopilot);

    const auto demo = Parse(
        {"--data-dir", "/d", "play", "--window", "1280x720", "--software", "--autopilot", "--level", "12"});
    ASSERT_TRUE(demo) << demo.Error();
    EXPECT_EQ(demo->dataDir, "/d");
    EXPECT_TRUE(demo->software);
    EXPECT_TRUE(demo->autopilot);
    EXPECT_EQ(demo->demoLevel, 12);

    // With "play" alone the defaults show: the folder is /saves, no window size is set and the
    // level is 1.
    const auto bare = Parse({"play"});
    ASSERT_TRUE(bare) << bare.Error();
    EXPECT_EQ(bare->dataDir, "/saves");
    EXPECT_FALSE(bare->window);
    EXPECT_EQ(bare->demoLevel, 1);
}

// Each row pairs arguments with a piece of the line they must be refused with, looked for anywhere
// in the error, so the wording around it may change. Rows sit just past a limit where there is
// one: levels 0 and 1001 against 1 to 1000. A missing level value is reported as an empty one.
TEST(PageArgumentsTest, RefusesWhatIsNotThePagesAndSaysWhat) {
    const struct {
        std::vector<std::string_view> arguments;
        std::string said;
    } cases[] = {
        {{}, "\"play\" is missing"},
        {{"--data-dir", "/saves"}, "\"play\" is missing"},
        {{"run", "x.play"}, "\"run\": not an argument"},
        {{"play", "--window"}, "--window: expected WIDTHxHEIGHT"},
        {{"play", "--window", "12x"}, "--window \"12x\""},
        {{"play", "--window", "100x100"}, "each side must be from 160"},
        {{"--data-dir"}, "--data-dir: expected the folder"},
        {{"--data-dir", "", "play"}, "--data-dir: expected the folder"},
        {{"play", "--autopilot", "--level", "0"}, "--level \"0\": expected a level number from 1 to 1000"},
        {{"play", "--autopilot", "--level", "1001"}, "--level \"1001\""},
        {{"play", "--autopilot", "--level", "3x"}, "--level \"3x\""},
        {{"play", "--autopilot", "--level"}, "--level \"\""},
        {{"play", "--level", "3"}, "--level: only with --autopilot"},
        {{"play", "--data-dir", "/saves"}, "\"--data-dir\": not an argument"},
        {{"play", "play"}, "\"play\": not an argument"},
        {{"--software", "play"}, "\"--software\": not an argument"},
    };
    for (const auto& c : cases) {
        const auto parsed = Parse(c.arguments);
        // Ends the test at the first row that is accepted, since the next line reads an error that
        // only a refusal has.
        ASSERT_FALSE(parsed) << c.said;
        EXPECT_NE(parsed.Error().find(c.said), std::string::npos) << parsed.Error();
    }
}

}  // namespace
}  // namespace rr::window
