/*
 * Runs MoveDamagedAside on real files in a temporary folder and checks how a damaged file is
 * renamed to a numbered ".damaged-N" name together with its companion files. The tests give the
 * files telling contents, make the move, and then compare the returned DamagedFileMove, the
 * folder's full listing and the bytes under the new names. Between them they cover how the number
 * is chosen, how many old copies stay, what happens when the numbers run out, and how a rename
 * that fails halfway is undone.
 */
#include "platform/engine/store/DamagedFile.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/base/TempFolder.hpp"
#include "platform/engine/store/SqliteHandle.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// A missing file reads as an empty string, so comparing with non-empty contents also proves that
// the file exists.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next step looks at it. An existing file is overwritten.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Lists the names directly inside the folder. Subfolders and dangling links count as names too,
// and nothing below a subfolder is listed.
std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Named apart from the store tests' DamagedFileTest, which gtest would take for the same suite.
class MoveDamagedAsideTest : public ::testing::Test {
protected:
    // Must stay above m_dir, which is initialised from it: members are constructed in the order
    // they are declared.
    TempFolder m_folder;
    const fs::path m_dir = m_folder.Path();
};

TEST_F(MoveDamagedAsideTest, TakesTheNumberAboveTheHighestTakenAndMovesTheCompanionsAlong) {
    // `what` labels a failure, `files` and `links` are the names taken beforehand, and `target` is
    // the name the damaged file must end up with.
    struct Case {
        const char* what;
        std::vector<std::string> files;  // already there, each holding its own name
        std::vector<std::string> links;  // already there, pointing nowhere
        const char* target;
    };
    const Case cases[] = {
        {"nothing taken", {}, {}, "save.db.damaged-1"},
        {"the first taken", {"save.db.damaged-1"}, {}, "save.db.damaged-2"},
        // Numbers only grow, so the highest is the newest copy.
        {"a free number below a taken one", {"save.db.damaged-2"}, {}, "save.db.damaged-3"},
        // The file has no -shm, but a fresh -shm beside its new name would pair with the wrong file.
        {"only a companion name taken", {"save.db.damaged-1-shm"}, {}, "save.db.damaged-2"},
        {"several taken", {"save.db.damaged-1", "save.db.damaged-2-journal"}, {}, "save.db.damaged-3"},
        {"a dangling link", {}, {"save.db.damaged-1", "save.db.damaged-2-wal"}, "save.db.damaged-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = m_dir / "save.db";
        WriteBytes(file, "database");
        WriteBytes(m_dir / "save.db-wal", "log");
        WriteBytes(m_dir / "save.db-journal", "journal");
        std::set<std::string> before = {"save.db", "save.db-wal", "save.db-journal"};
        for (const std::string& name : c.files) WriteBytes(m_dir / name, name);
        // The link points to a file that does not exist. A check that follows links would call the
        // name free, and the rename would then replace the link.
        for (const std::string& name : c.links) fs::create_symlink(m_dir / "nowhere", m_dir / name);

        const DamagedFileMove moved = MoveDamagedAside(file, kSqliteCompanions);

        const fs::path target = m_dir / c.target;
        EXPECT_EQ(moved.target, target);
        EXPECT_FALSE(moved.failure) << moved.failure.message();
        // Just the companions that were there are reported. The -shm file was not written, so it
        // is not in the list.
        EXPECT_EQ(moved.companionsMoved, (std::vector<std::string>{"-wal", "-journal"}));
        EXPECT_EQ(ReadBytes(target), "database");
        EXPECT_EQ(ReadBytes(PathWithSuffix(target, "-wal")), "log");
        EXPECT_EQ(ReadBytes(PathWithSuffix(target, "-journal")), "journal");
        // Each earlier file holds its own name, so one that was overwritten or renamed would show
        // in its contents.
        for (const std::string& name : c.files) EXPECT_EQ(ReadBytes(m_dir / name), name);
        for (const std::string& name : c.links) EXPECT_TRUE(fs::is_symlink(m_dir / name)) << name;
        // The full listing also proves that the three original names are gone: expected are the
        // names taken before plus the moved file and its two companions.
        std::set<std::string> expected(c.files.begin(), c.files.end());
        expected.insert(c.links.begin(), c.links.end());
        expected.insert({c.target, std::string(c.target) + "-wal", std::string(c.target) + "-journal"});
        EXPECT_EQ(Entries(m_dir), expected);

        // Empties the folder for the next case, whose numbering depends on which names are taken.
        // A link is removed itself, not what it points to.
        for (const auto& entry : fs::directory_iterator(m_dir)) fs::remove(entry.path());
    }
}

// A file damaged on every start (a failing disk, a page's storage cut short on each load) keeps
// the newest copies only, each with the files that belong with it.
TEST_F(MoveDamagedAsideTest, OnlyTheNewestCopiesAreKept) {
    const fs::path file = m_dir / "save.db";
    // Two rounds more than are kept, so the copies of rounds 1 and 2 have to go. If 3 were kept,
    // rounds 1 to 5 would leave 3, 4 and 5.
    for (unsigned round = 1; round <= kKeptDamagedCopies + 2; ++round) {
        WriteBytes(file, "damaged " + std::to_string(round));
        WriteBytes(m_dir / "save.db-wal", "log " + std::to_string(round));
        // The number keeps following the round even after old copies are dropped, so it comes from
        // the highest name and not from a count of the files.
        EXPECT_EQ(MoveDamagedAside(file, kSqliteCompanions).target,
                  m_dir / ("save.db.damaged-" + std::to_string(round)));
    }
    std::set<std::string> expected;
    for (unsigned round = 3; round <= kKeptDamagedCopies + 2; ++round) {
        const std::string name = "save.db.damaged-" + std::to_string(round);
        // A kept copy keeps its log, and the logs of the dropped copies must be gone with them, or
        // the listing below would not match.
        expected.insert({name, name + "-wal"});
        EXPECT_EQ(ReadBytes(m_dir / name), "damaged " + std::to_string(round));
    }
    EXPECT_EQ(Entries(m_dir), expected);
}

TEST_F(MoveDamagedAsideTest, TheLastNumberIsUsedAndBeyondItNothingMoves) {
    const fs::path file = m_dir / "consent.json";
    const auto numbered = [&file](unsigned number) {
        return PathWithSuffix(file, ".damaged-" + std::to_string(number));
    };
    // Takes all the numbers but the last, so the next move has exactly one number left above the
    // highest.
    for (unsigned number = 1; number < kMaxDamagedNumber; ++number) WriteBytes(numbered(number), "older");
    WriteBytes(file, "damaged");
    EXPECT_EQ(MoveDamagedAside(file).target, numbered(kMaxDamagedNumber));

    WriteBytes(file, "damaged again");
    const DamagedFileMove moved = MoveDamagedAside(file);

    EXPECT_TRUE(moved.target.empty());
    // Empty because no rename was attempted: the move gave up when it found no number to use.
    EXPECT_TRUE(moved.failedFrom.empty());
    EXPECT_EQ(moved.failure, std::errc::file_exists);
    EXPECT_EQ(ReadBytes(file), "damaged again");
    // The newest copy keeps its contents. With the numbers used up, the file stays where it is
    // instead of replacing an earlier copy.
    EXPECT_EQ(ReadBytes(numbered(kMaxDamagedNumber)), "damaged");
    EXPECT_FALSE(PathExists(numbered(kMaxDamagedNumber + 1)));
}

TEST_F(MoveDamagedAsideTest, AFailedRenamePutsBackTheOnesBeforeIt) {
    // The second companion sits in a folder that its new name has no counterpart of, so its rename
    // fails after the file and the first companion have moved.
    const fs::path file = m_dir / "save.db";
    WriteBytes(file, "database");
    WriteBytes(m_dir / "save.db-wal", "log");
    fs::create_directory(m_dir / "save.db-parts");
    WriteBytes(m_dir / "save.db-parts" / "index", "index");
    // The suffix is appended as plain text, so "-parts/index" leads from save.db-parts/index to
    // save.db.damaged-1-parts/index. The folder save.db.damaged-1-parts does not exist, which
    // makes that rename fail.
    const std::string_view companions[] = {"-wal", "-parts/index"};

    const DamagedFileMove moved = MoveDamagedAside(file, companions);

    EXPECT_TRUE(moved.target.empty());
    EXPECT_TRUE(moved.companionsMoved.empty());
    // These two paths name the rename that failed, not the main file, so a message can point at
    // the real obstacle.
    EXPECT_EQ(moved.failedFrom, m_dir / "save.db-parts/index");
    EXPECT_EQ(moved.failedTo, m_dir / "save.db.damaged-1-parts/index");
    EXPECT_EQ(moved.failure, std::errc::no_such_file_or_directory) << moved.failure.message();
    // No ".damaged-1" name is left: the file and its log, already renamed, are back under their
    // old names.
    EXPECT_EQ(Entries(m_dir), (std::set<std::string>{"save.db", "save.db-wal", "save.db-parts"}));
    EXPECT_EQ(ReadBytes(file), "database");
    EXPECT_EQ(ReadBytes(m_dir / "save.db-wal"), "log");
    EXPECT_EQ(ReadBytes(m_dir / "save.db-parts" / "index"), "index");
}

}  // namespace
}  // namespace rr
