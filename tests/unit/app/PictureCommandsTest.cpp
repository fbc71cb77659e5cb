// The screenshot command: a picture of the frame at the script's screen size or the size given,
// written relative to the current directory; a bad size or a file that cannot be written stops
// the script with a message, never a crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "ScriptRun.hpp"
#include "platform/render/PictureFixture.hpp"

namespace rr::test {
namespace {

namespace fs = std::filesystem;

// Checks `screenshot` in two ways: a parameterized test runs scripts that must stop, and a plain
// test takes real pictures. The failing scripts go through RunScriptText and are judged by exit
// code and error text. The good one runs inside a temporary folder, and its files are then loaded
// back to compare their pixel sizes. That second test changes the process's current directory, so
// it has to put it back.
const fs::path kPointerFixture = fs::path(ROADRULES_SOURCE_DIR) / "tests/fixtures/pointer";

struct BadScreenshot {
    const char* name;
    const char* script;
    const char* message;  ///< after "FILE:LINE: "
};
// googletest finds this by argument-dependent lookup, so a failing case is shown by its name and
// not as raw bytes; it must stay in the struct's namespace.
void PrintTo(const BadScreenshot& c, std::ostream* out) {
    *out << c.name;
}

class BadScreenshotTest : public ::testing::TestWithParam<BadScreenshot> {};

TEST_P(BadScreenshotTest, StopsWithAMessage) {
    const BadScreenshot& c = GetParam();
    const ScriptRun run = RunScriptText(c.name, c.script, kPointerFixture);
    EXPECT_EQ(run.exitCode, 2);
    // A substring match, so a message may be only the start of the real one: the Unwritable case
    // stops at "(" and leaves the system's reason open.
    EXPECT_NE(run.errors.find(run.file + ":" + c.message), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadScreenshotTest,
    ::testing::Values(
        BadScreenshot{"NoFile", "boot\nscreenshot\n", "2: usage: screenshot FILE.png [WxH]"},
        BadScreenshot{"NotAPng", "boot\nscreenshot shot.jpg\n",
                      "2: screenshot writes a .png file, got \"shot.jpg\""},
        BadScreenshot{
            "NoPixels", "boot\nscreenshot shot.png 0x0\n",
            "2: screenshot WxH takes two whole numbers from 16 to 8192 such as 1280x720, got \"0x0\""},
        BadScreenshot{"TooBig", "boot\nscreenshot shot.png 100000x100000\n",
                      "2: screenshot WxH takes two whole numbers from 16 to 8192 such as 1280x720, got "
                      "\"100000x100000\""},
        BadScreenshot{"TooSmallAScreen", "boot\nscreen 8x8\nscreenshot shot.png\n",
                      "3: screenshot draws 16 to 8192 pixels a side; the screen is 8x8: give WxH"},
        BadScreenshot{"Unwritable", "boot\nscreenshot /nonexistent-folder/shot.png 64x64\n",
                      "2: screenshot: cannot write /nonexistent-folder/shot.png ("}),
    [](const ::testing::TestParamInfo<BadScreenshot>& run) { return std::string(run.param.name); });

TEST(ScreenshotTest, WritesTheFrameAtTheScreensSizeOrTheOneGiven) {
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string.
    std::string pattern = (fs::temp_directory_path() / "roadrules-shot-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path before = fs::current_path();
    fs::current_path(folder);  // a relative FILE is relative to the current directory
    const ScriptRun run = RunScriptText(
        "screenshots", "boot\nscreen 320x200\nscreenshot screen.png\nscreenshot \"given size.png\" 64x48\n",
        kPointerFixture);
    // Restored ahead of the checks, since the current directory is shared by the whole process.
    fs::current_path(before);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const struct {
        const char* file;
        int width, height;
    } shots[] = {{"screen.png", 320, 200}, {"given size.png", 64, 48}};
    for (const auto& shot : shots) {
        const Picture picture = Picture::Load(folder / shot.file);
        EXPECT_EQ(picture.Width(), shot.width) << shot.file;
        EXPECT_EQ(picture.Height(), shot.height) << shot.file;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace rr::test
