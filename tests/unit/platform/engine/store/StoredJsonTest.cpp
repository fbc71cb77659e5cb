// A small JSON file the game keeps (consent.json) opened as the stores are: read only when it is
// a regular file within its bound, parsed, checked by its owner, and moved aside when its own
// bytes are to blame, each with the store's lines.

#include "platform/engine/store/StoredJson.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/TempFolder.hpp"
#include "platform/engine/store/JsonFile.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;

// The first wording opens both expected log lines below, the second ends the line for a file that
// cannot be used, and the third ends the line for one moved aside.
constexpr StoreFileWords kWords{"Notes", "notes are not kept this run", "started with no notes"};

// Keeps only the error level, so lines logged at other levels do not upset the exact comparisons
// below.
std::vector<std::string> ErrorLines() {
    std::vector<std::string> lines;
    for (const LogLine& line : Log::Captured())
        if (line.level == LogLevel::Error) lines.push_back(line.text);
    return lines;
}

TEST(ParseJsonTest, SaysWhereAndWhyAsFields) {
    const auto parsed = ParseJson("{\n  \"a\": 1,\n  \"b\": 1e99999\n}");
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.Error().line, 3u);
    // Columns count from 1 and point at the start of the number: two spaces, the quoted key, the
    // colon and a space fill columns 1 to 7.
    EXPECT_EQ(parsed.Error().column, 8u);
    EXPECT_EQ(parsed.Error().reason, "number overflow parsing '1e99999'");
    EXPECT_EQ(parsed.Error().Text("notes.json"),
              "notes.json: broken JSON at line 3, column 8: number overflow parsing '1e99999'");
    EXPECT_TRUE(ParseJson("[1, 2]"));
}

class StoredJsonTest : public testing::Test {
protected:
    StoredJsonTest() {
        Log::SetConsole(false);
        // The capture is shared by the whole process, so lines from an earlier test would
        // otherwise show up in ErrorLines.
        Log::ClearCapture();
    }
    ~StoredJsonTest() override { Log::SetConsole(true); }
    fs::path File() const { return m_folder.Path() / "notes.json"; }
    auto Open() {
        // The text given to Fail comes back as the reason in brackets in the log line.
        return OpenStoredJson(File(), kWords, [](const nlohmann::json& root) -> Status {
            if (!root.is_object() || !root.contains("note")) return Fail("it holds no note");
            return {};
        });
    }

    test::TempFolder m_folder;
};

TEST_F(StoredJsonTest, ASoundFileIsReadAndNoneIsAFreshStart) {
    // The result has two layers: the outer one fails when the file cannot be used, the inner one
    // is empty when there is nothing to read.
    const auto none = Open();
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    std::ofstream(File()) << R"({"note": "kept"})";
    const auto read = Open();
    ASSERT_TRUE(read && *read);
    EXPECT_EQ((**read)["note"], "kept");
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(StoredJsonTest, AFileToBlameIsMovedAsideWithTheStoresLine) {
    // The first text is 9 characters long, so its error is at column 10, just past the end. The
    // last is one byte over the bound and all blanks; expecting the size as the reason shows that
    // it is refused before parsing.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"note\": ",
         "broken JSON at line 1, column 10: syntax error while parsing value - unexpected end of "
         "input; expected '[', '{', or a literal"},
        {"[1]", "it holds no note"},
        {std::string(kMaxStoredJsonBytes + 1, ' '), "it is " + std::to_string(kMaxStoredJsonBytes + 1) +
                                                        " bytes, more than the " +
                                                        std::to_string(kMaxStoredJsonBytes) + " it may hold"},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(why);
        Log::ClearCapture();
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before Open reads it.
        std::ofstream(File()) << text;
        const auto opened = Open();
        ASSERT_TRUE(opened);
        EXPECT_FALSE(*opened);
        EXPECT_FALSE(fs::exists(File()));
        const fs::path copy = m_folder.Path() / "notes.json.damaged-1";
        EXPECT_EQ(ErrorLines(),
                  std::vector<std::string>{"Notes: " + File().string() + " is damaged (" + why +
                                           "); moved it to " + copy.string() + " and started with no notes"});
        // Frees the name, as each round expects its copy to end in damaged-1.
        fs::remove(copy);
    }
}

TEST_F(StoredJsonTest, SomethingElseInItsPlaceIsLeftAloneAndNotWritten) {
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
    const auto opened = Open();
    ASSERT_FALSE(opened);
    EXPECT_FALSE(opened.Error().damaged);
    EXPECT_EQ(fs::status(File()).type(), fs::file_type::fifo);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"Notes: cannot use " + File().string() +
                                                     " (something other than a file is in its place); notes "
                                                     "are not kept this run"});
}

}  // namespace
}  // namespace rr
