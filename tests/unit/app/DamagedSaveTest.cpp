// A save that cannot be read (random bytes, cut in half, emptied): the game starts afresh and the
// player is told so once, on the menu, with the copy that was kept; the copies do not pile up.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "../platform/analyticssdk/AnalyticsTestSupport.hpp"
#include "RunGame.hpp"
#include "platform/engine/base/TempFolder.hpp"

namespace rr::test {
namespace {

namespace fs = std::filesystem;

// Script steps that pass only if the alert is showing on the menu and closes on its button. The
// text expects copy number 1, so no earlier copy may be in the folder when they run.
constexpr const char* kTold =
    "expect scene MainMenu\n"
    "frames 1\n"
    "expect active #alertPanel\n"
    "expect text #alertTitle \"The save could not be read\"\n"
    "expect text #alertMessage \"A copy was kept as save.db.damaged-1. The game starts afresh.\"\n"
    "click #alertOk\n"
    "expect inactive #alertPanel\n";

// The runs of one test share only the folder under Data(); what one run saves or sets aside is
// what the next one finds there.
class DamagedSaveTest : public testing::Test {
protected:
    fs::path Data() const { return m_folder.Path() / "data"; }
    GameRun Run(const std::string& script) {
        // The counter gives each run its own file (script0.play, script1.play), placed beside the
        // data folder and not in it, so Copies() and the clean-up loop do not meet the scripts.
        const fs::path file = m_folder.Path() / ("script" + std::to_string(m_scripts++) + ".play");
        // The unnamed stream closes at the end of the statement, so the script is fully written
        // before the game reads it.
        std::ofstream(file) << script;
        return RunGame("--data-dir " + Data().string() + " --content " + std::string(ROADRULES_SOURCE_DIR) +
                       "/content run " + file.string());
    }
    // Returned as a set, so comparisons do not depend on the order in which the directory lists
    // its entries. The folder must exist, or the iterator throws.
    std::set<std::string> Copies() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(Data())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("save.db.damaged-")) names.insert(name);
        }
        return names;
    }

    TempFolder m_folder;
    int m_scripts = 0;
};

std::string Junk(std::size_t size) {
    return JunkBytes(size, 777);
}

TEST_F(DamagedSaveTest, ThePlayerIsToldOnceAndTheCopyIsKept) {
    // Makes a real save first: half of it serves as one kind of damage, and the cash in it is what
    // must be missing after a fresh start.
    const GameRun saved = Run("pref set Privac 1\npref set TotalCash 4242\nboot\nframes 1\n");
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    const auto size = fs::file_size(Data() / "save.db");
    const std::string whole = [&] {
        std::ifstream in(Data() / "save.db", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const std::pair<const char*, std::string> damages[] = {
        {"random bytes", Junk(8192)}, {"half a save", whole.substr(0, size / 2)}, {"emptied", ""}};
    for (const auto& [what, bytes] : damages) {
        SCOPED_TRACE(what);
        // The prefix also matches the copies kept from the previous damage, so numbering starts at
        // 1 again for each case, as kTold expects.
        for (const auto& entry : fs::directory_iterator(Data()))
            if (entry.path().filename().string().starts_with("save.db")) fs::remove(entry.path());
        // For the "emptied" case this still creates the file, with zero bytes, which is not the
        // same as having no save.
        std::ofstream(Data() / "save.db", std::ios::binary) << bytes;

        const GameRun told =
            Run(std::string("boot\nclick #accept\nwait 2.1\n") + kTold + "expect nopref TotalCash\n");
        EXPECT_EQ(told.exitCode, 0) << told.output;
        EXPECT_EQ(Copies(), std::set<std::string>{"save.db.damaged-1"});
        // Starts again on the same folder with no new damage: the alert must stay away, and no
        // second click on #accept is needed to reach the menu.
        const GameRun later =
            Run("boot\nwait 2.1\nexpect scene MainMenu\nframes 1\nexpect inactive #alertPanel\n");
        EXPECT_EQ(later.exitCode, 0) << "told again: " << later.output;
    }
}

TEST_F(DamagedSaveTest, OnlyTheNewestCopiesAreKept) {
    // No run has come before to create the folder, and the stream below would not create it.
    fs::create_directories(Data());
    for (int run = 1; run <= 5; ++run) {
        // Each run's junk has its own length, 4097 to 4101 bytes, so a copy's size tells which run
        // it came from.
        std::ofstream(Data() / "save.db", std::ios::binary) << Junk(4096 + run);
        const GameRun started = Run("pref set Privac 1\nboot\nframes 1\n");
        ASSERT_EQ(started.exitCode, 0) << started.output;
    }
    // Five damaged saves leave three copies: 1 and 2 are gone, and the numbers go on counting
    // instead of being reused.
    EXPECT_EQ(Copies(),
              (std::set<std::string>{"save.db.damaged-3", "save.db.damaged-4", "save.db.damaged-5"}));
    // 4101 bytes is the junk of run 5, so the highest number is the newest copy and it was kept at
    // full length.
    EXPECT_EQ(fs::file_size(Data() / "save.db.damaged-5"), 4096u + 5);
}

}  // namespace
}  // namespace rr::test
