// A data directory that cannot be written still has its save read and played from, with one line
// saying that progress will not be kept; one that cannot be used at all, or a disk too full to
// save on, ends the job with exit code 3 after saying so.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "../platform/analyticssdk/AnalyticsTestSupport.hpp"
#include "RunGame.hpp"

namespace rr::test {
namespace {

namespace fs = std::filesystem;

const std::string kContent = std::string(ROADRULES_SOURCE_DIR) + "/content";

std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

/// `roadrules --data-dir DATA --content CONTENT run SCRIPT`, with the script written beside DATA.
class DataDirectoryAccessTest : public testing::Test {
protected:
    fs::path Data() const { return m_folder.Path() / "data"; }
    std::string Run(const std::string& script, const std::string& prefix = "") {
        const fs::path file = m_folder.Path() / ("script" + std::to_string(m_scripts++) + ".play");
        std::ofstream(file) << script;
        return prefix + ROADRULES_BINARY " --data-dir " + Data().string() + " --content " + kContent +
               " run " + file.string();
    }

    TempFolder m_folder;
    int m_scripts = 0;
};

GameRun Sh(const std::string& command) {
    return RunShell(command, 120);
}

// Root writes anywhere it likes; without the capability to override permissions it is held to
// the folder's mode as a player would be.
std::string AsAPlayer() {
    return ::geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search " : "";
}

TEST_F(DataDirectoryAccessTest, AReadOnlyFolderIsPlayedFromAndLeftAsItIs) {
    const GameRun saved = Sh(Run("boot\npref set TotalCash 4242\nframes 1\n"));
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    const auto before = Snapshot(Data());
    ASSERT_EQ(::chmod(Data().c_str(), 0555), 0);
    const GameRun readOnly =
        Sh(Run("boot\nexpect pref TotalCash 4242\npref set TotalCash 1\nframes 1\n"
               "expect pref TotalCash 1\n",
               AsAPlayer()));
    ::chmod(Data().c_str(), 0755);
    EXPECT_EQ(readOnly.exitCode, 0) << readOnly.output;
    const std::string line =
        "The data directory " + Data().string() +
        " cannot be written: the game plays from the save in it, and progress this run will "
        "not be kept\n";
    EXPECT_EQ(readOnly.output.find(line), 0u) << readOnly.output;
    EXPECT_EQ(readOnly.output.find(line, 1), std::string::npos) << "said more than once: " << readOnly.output;
    EXPECT_EQ(Snapshot(Data()), before);
}

TEST_F(DataDirectoryAccessTest, AFolderThatCannotBeUsedStopsTheJob) {
    fs::create_directories(m_folder.Path());
    std::ofstream(Data()) << "a file where the folder should be";
    for (const std::string& command : {std::string("autoplay"), std::string("demo"), std::string("play")}) {
        SCOPED_TRACE(command);
        const GameRun run =
            RunGame("--data-dir " + Data().string() + " --content " + kContent + " " + command);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.output, "roadrules: the data directory " + Data().string() +
                                  " cannot be used (it is not a folder)\n");
    }
}

// A disk too full for SQLite to write its log (the process may not grow any file, RLIMIT_FSIZE):
// the script's expectations hold, from the save, but the progress did not reach the disk.
TEST_F(DataDirectoryAccessTest, AFullDiskFailsTheJobAfterSayingSo) {
    const GameRun saved = Sh(Run("boot\npref set TotalCash 4242\nframes 1\n"));
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    const GameRun full = Sh("trap \"\" XFSZ; ulimit -f 0; exec " +
                            Run("boot\nexpect pref TotalCash 4242\npref set TotalCash 1\nframes 1\n"));
    EXPECT_EQ(full.exitCode, 3) << full.output;
    EXPECT_NE(full.output.find(": progress could not be saved to " + (Data() / "save.db").string() + " ("),
              std::string::npos)
        << full.output;
    const GameRun later = Sh(Run("boot\nexpect pref TotalCash 4242\n"));
    EXPECT_EQ(later.exitCode, 0) << "the save was changed: " << later.output;
}

}  // namespace
}  // namespace rr::test
