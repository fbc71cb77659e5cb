// The player's own folders set up to trip the game (links that loop or lead elsewhere, a FIFO
// where a file should be, a folder that cannot be searched): every run ends with its exit code
// and at most a line saying what and where, never a crash, a hang or a write outside the folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../platform/analyticssdk/AnalyticsTestSupport.hpp"
#include "RunGame.hpp"

namespace rr::test {
namespace {

namespace fs = std::filesystem;

GameRun Shell(const std::string& command) {
    return RunShell(command, 60);
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class HostileFoldersTest : public testing::Test {
protected:
    fs::path Data() const { return m_folder.Path() / "data"; }
    std::string Game() const { return std::string(ROADRULES_BINARY) + " --data-dir " + Data().string(); }

    TempFolder m_folder;
};

// The content folder is looked for in the current folder first; one that cannot be looked at is
// not there, and the installed content is played.
TEST_F(HostileFoldersTest, ACurrentFolderThatCannotBeLookedIntoIsNoContentFolder) {
    const fs::path looped = m_folder.Path() / "looped";
    fs::create_directories(looped);
    fs::create_symlink("content", looped / "content");
    const fs::path closed = m_folder.Path() / "closed";
    fs::create_directories(closed);
    // Root searches any folder; without the capability to override permissions it is held to the
    // folder's mode as a player would be.
    const std::string asAPlayer =
        ::geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search " : "";
    for (const auto& [folder, prefix] : {std::pair{looped, std::string()}, std::pair{closed, asAPlayer}}) {
        SCOPED_TRACE(folder.string());
        ::chmod(closed.c_str(), 0);  // no looking up names in it
        const GameRun run = Shell("cd " + folder.string() + " && exec " + prefix + Game() + " demo");
        ::chmod(closed.c_str(), 0755);
        EXPECT_EQ(run.exitCode, 0) << run.output;
    }
}

// Item by item, a link in the data directory that leads elsewhere: what it leads to stays exactly
// as it was.
TEST_F(HostileFoldersTest, LinksInTheDataDirectoryAreNotWrittenThrough) {
    const fs::path elsewhere = m_folder.Path() / "elsewhere";
    const std::string script = (m_folder.Path() / "save.play").string();
    std::ofstream(script)
        << "boot\npref set TotalCash 1\ncall FirebaseAnalyticsHandler.LogFirebaseEvent \"X\"\n"
           "frames 2\n";
    const std::string content = std::string(" --content ") + ROADRULES_SOURCE_DIR + "/content";
    const GameRun stores = Shell(std::string(ROADRULES_BINARY) + " --data-dir " + elsewhere.string() +
                                 content + " run " + script);
    ASSERT_EQ(stores.exitCode, 0) << stores.output;
    std::ofstream(elsewhere / "other.txt") << "someone else's file\n";
    const std::string saveBefore = ReadAll(elsewhere / "save.db");
    const std::string analyticsBefore = ReadAll(elsewhere / "analytics.db");

    fs::create_directories(Data());
    fs::create_hard_link(elsewhere / "other.txt", Data() / "roadrules.lock");
    const GameRun hardLink = Shell(Game() + " demo");
    EXPECT_EQ(hardLink.exitCode, 3) << hardLink.output;
    EXPECT_EQ(hardLink.output, "roadrules: the data directory " + Data().string() +
                                   " cannot be used (roadrules.lock in it is also a file elsewhere (it has 2 "
                                   "names))\n");
    fs::remove(Data() / "roadrules.lock");

    fs::create_symlink(elsewhere / "other.txt", Data() / "roadrules.log");
    fs::create_symlink(elsewhere / "save.db", Data() / "save.db");
    fs::create_symlink(elsewhere / "analytics.db", Data() / "analytics.db");
    const GameRun linked = Shell(Game() + content + " run " + script);
    EXPECT_EQ(linked.exitCode, 3) << linked.output;
    for (const std::string store : {"save.db", "analytics.db"}) {
        EXPECT_NE(linked.output.find("cannot use " + (Data() / store).string() +
                                     " (it is a symbolic link, and the game writes no store through one)"),
                  std::string::npos)
            << linked.output;
    }
    EXPECT_EQ(ReadAll(elsewhere / "other.txt"), "someone else's file\n");
    EXPECT_EQ(ReadAll(elsewhere / "save.db"), saveBefore);
    EXPECT_EQ(ReadAll(elsewhere / "analytics.db"), analyticsBefore);
    EXPECT_FALSE(fs::exists(elsewhere / "save.db-wal"));
}

}  // namespace
}  // namespace rr::test
