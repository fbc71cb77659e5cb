// The web addresses the front end opens come from the content's settings.json. Every way the file
// can be wrong gives an error naming the file and the key, and nothing is opened.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/WebLinks.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;

/// A content directory of its own, holding only settings.json (or nothing).
class ContentDir {
public:
    // mkdtemp fills in the X's of the pattern in place, so it needs a writable string rather than
    // a temporary. If it fails, m_path stays empty, and a test has to assert that the path is not
    // empty before it uses the directory.
    ContentDir() {
        std::string pattern = (fs::temp_directory_path() / "roadrules-links-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) m_path = made;
    }
    ~ContentDir() {
        // Passing an error code keeps remove_all from throwing on a file system error, which
        // inside a destructor would end the whole test run. The empty check skips a directory that
        // was never made.
        std::error_code ignored;
        if (!m_path.empty()) fs::remove_all(m_path, ignored);
    }
    // The unnamed stream closes at the end of the statement, so the text is on disk before a test
    // reads it back.
    void WriteSettings(const std::string& text) const { std::ofstream(m_path / WebLinks::kFile) << text; }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

struct BadSettings {
    const char* name;
    const char* text;  ///< nullptr: no file
    const char* error;
    bool wholeLine;  ///< false: `error` is how the line starts (the rest comes from the library)
};

class WebLinksBadSettingsTest : public ::testing::TestWithParam<BadSettings> {};

TEST_P(WebLinksBadSettingsTest, NamesTheFileAndTheKey) {
    const BadSettings& c = GetParam();
    ContentDir dir;
    ASSERT_FALSE(dir.Path().empty());
    // A null text writes nothing, which leaves the directory empty and makes the missing-file
    // case.
    if (c.text) dir.WriteSettings(c.text);
    std::string error;
    // Each case asks for the same page, so the key in the expected errors is links.rateApp
    // throughout.
    EXPECT_EQ(WebLinks::Address(WebPage::RateApp, dir.Path(), error), std::nullopt);
    // Parser and system messages can differ between machines, so those cases compare the start
    // alone: rfind with position 0 can match nowhere but at the front, and gives 0 when it does.
    if (c.wholeLine)
        EXPECT_EQ(error, c.error);
    else
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
}

// The cases go inwards: the file, its syntax, the root value, the links object, the key, the
// value's type. The first field becomes the end of the test's name, so it must be unique and hold
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebLinksBadSettingsTest,
    ::testing::Values(
        BadSettings{"NoFile", nullptr, "settings.json: cannot read the file", false},
        BadSettings{"BrokenJson", "{\"links\": {", "settings.json: broken JSON at line 1", false},
        BadSettings{"NotAnObject", "[1, 2]", "settings.json: no web address \"links.rateApp\"", true},
        BadSettings{"NoLinks", "{\"volume\": 1}", "settings.json: no web address \"links.rateApp\"", true},
        BadSettings{"KeyMissing", "{\"links\": {\"privacyPolicy\": \"https://a.example\"}}",
                    "settings.json: no web address \"links.rateApp\"", true},
        BadSettings{"NotAString", "{\"links\": {\"rateApp\": 42}}",
                    "settings.json: links.rateApp must be a string, got 42", true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Three different addresses, so a page that read another page's key would show up.
TEST(WebLinksTest, EachPageReadsItsOwnKey) {
    ContentDir dir;
    ASSERT_FALSE(dir.Path().empty());
    dir.WriteSettings(R"({"links": {"privacyPolicy": "https://p.example", "rateApp": "https://r.example",
                                    "moreApps": "https://m.example"}})");
    std::string error;
    EXPECT_EQ(WebLinks::Address(WebPage::PrivacyPolicy, dir.Path(), error), "https://p.example");
    EXPECT_EQ(WebLinks::Address(WebPage::RateApp, dir.Path(), error), "https://r.example");
    EXPECT_EQ(WebLinks::Address(WebPage::MoreApps, dir.Path(), error), "https://m.example");
}

TEST(WebLinksTest, OpeningWithABadSettingWritesOneErrorLineAndOpensNothing) {
    ContentDir dir;
    ASSERT_FALSE(dir.Path().empty());
    dir.WriteSettings(R"({"links": {}})");
    Log::SetConsole(false);
    // The capture is emptied before the engine is built, so the count of one below also covers
    // anything the engine's construction logs.
    Log::ClearCapture();
    EngineSettings settings;
    settings.contentDir = dir.Path();
    Engine engine(settings);

    // Open takes no directory and no error string: the temporary directory reaches it through the
    // engine built above, and its second argument becomes the start of the logged line.
    WebLinks::Open(WebPage::MoreApps, "MainScript.More");

    EXPECT_TRUE(engine.Headless()->OpenedURLs().empty());
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_EQ(Log::Captured()[0].level, LogLevel::Error);
    EXPECT_EQ(Log::Captured()[0].text,
              "MainScript.More: settings.json: no web address \"links.moreApps\"; nothing opened");
    Log::SetConsole(true);
}

// The shipped addresses must be ones the engine opens (http or https, nothing else).
TEST(WebLinksTest, TheGamesSettingsOpenEveryPage) {
    Log::SetConsole(false);
    EngineSettings settings;
    settings.contentDir = ROADRULES_SOURCE_DIR "/content";
    Engine engine(settings);
    for (WebPage page : {WebPage::PrivacyPolicy, WebPage::RateApp, WebPage::MoreApps})
        WebLinks::Open(page, "test");
    // A refused or missing address would leave fewer than three recorded URLs.
    EXPECT_EQ(engine.Headless()->OpenedURLs().size(), 3u);
    Log::SetConsole(true);
}

}  // namespace
}  // namespace rr
