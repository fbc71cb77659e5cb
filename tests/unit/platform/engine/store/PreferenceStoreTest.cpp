/*
 * Drives PreferenceStore, a store of integers by key, against real SQLite files in a temporary
 * folder. Most tests write through one store, close it by ending its scope, and read the result
 * through a second one, so that what they see comes from the disk. Changes wait in memory until
 * Flush or the destructor writes them, and tests that kill a child process show which of them
 * survive. The rest hand the store damaged, blocked, missing, full, locked or removed files and
 * check three things: what it still answers, what it logs, and what is left in the folder.
 */
#include "platform/engine/store/PreferenceStore.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/base/FileSizeLimit.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/TempFolder.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;
using test::JunkBytes;
using test::TempFolder;
using namespace std::string_literals;

// Reads in binary so that database bytes compare exactly. A file that is missing gives an empty
// string.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held, and closes it before the statement ends, so a store opened next
// sees all the bytes.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Junk(std::size_t size) {
    return JunkBytes(size, 12345);
}

// Builds save files the game itself would never write.
void ExecuteRaw(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A fatal assertion leaves just this function, so the calling test would carry on without its
    // file.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // sqlite3_exec runs all the statements in the string, which lets one call create a table and
    // fill it.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Returns the errors captured since the last Log::ClearCapture(), oldest first. Lines of other
// levels are left out, so tests that expect no errors would not fail on a warning.
std::vector<std::string> Errors() {
    std::vector<std::string> lines;
    for (const LogLine& line : Log::Captured()) {
        if (line.level == LogLevel::Error) lines.push_back(line.text);
    }
    return lines;
}

// Takes in SQLite's side files as well, so a leftover -wal or -shm would show in a comparison.
std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Dies as when the OS or the player kills the game: no destructors, no atexit handlers, nothing
// buffered in the process reaching the disk afterwards.
[[noreturn]] void KillSelf() {
    // SIGKILL cannot be caught or ignored. The _exit after it is there because std::raise is
    // declared as a function that returns, and this one must not.
    std::raise(SIGKILL);
    _exit(1);
}

// Runs `body` in a child process, which must end by calling KillSelf() while its store is still open.
void RunUntilKilled(const std::function<void()>& body) {
    // The body has to open its store itself, after the fork: an SQLite connection must not be
    // carried over into a child process.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        body();
        _exit(2);  // the body returned, so its store flushed on destruction: the parent fails the test
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that reached _exit(2) ended normally, so WIFSIGNALED is false for it and the test
    // stops here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not killed";
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

// Names each case of a table after its `name` field.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& testCase) {
    // GoogleTest accepts only letters, digits and underscores in these names, and each must be
    // unique within its suite.
    return testCase.param.name;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    // The console is muted because many tests provoke errors on purpose. Clearing the capture
    // makes Errors() start empty for each test.
    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearCapture();
    }
    void TearDown() override { Log::SetConsole(true); }

    fs::path SaveFile() const { return m_dir / "save.db"; }

    // Declared before m_dir, which takes its path from it.
    TempFolder m_folder;
    const fs::path m_dir = m_folder.Path();
};

TEST_F(PreferenceStoreTest, ValuesAndDeletesSurviveReopen) {
    {
        // The inner scope closes this store before the next one opens the file. A second opener
        // would find the database locked and play in memory.
        PreferenceStore store(SaveFile());
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("TotalCash", 1200);
        store.SetInt("level3", 1);
        store.SetInt("Vehicle2", -7);
        // A stored 0 must stay distinct from a missing key. Below, HasKey is true for it and
        // GetInt returns 0, not the default 9.
        store.SetInt("Privac", 0);
        store.SetInt("Highest", INT_MAX);
        store.SetInt("Lowest", INT_MIN);
        // Flushed first and deleted afterwards, so the deletion has to remove a row that is
        // already in the file.
        store.SetInt("Sold", 5);
        EXPECT_TRUE(store.IsDirty());
        EXPECT_TRUE(store.Flush());
        EXPECT_FALSE(store.IsDirty());
        store.DeleteKey("Sold");
        // Changes a value that has been flushed, so the destructor must update the row: 1500 is
        // expected after reopening, not 1200.
        store.SetInt("TotalCash", 1500);
        // Left for the destructor, as on quit.
    }
    // The file header records write-ahead logging as format versions 2 (bytes 18 and 19).
    const std::string header = ReadBytes(SaveFile()).substr(0, 20);
    // Fatal, because bytes 18 and 19 are read next and a file that is too short has none.
    ASSERT_EQ(header.size(), 20u);
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);

    PreferenceStore store(SaveFile());
    EXPECT_EQ(store.GetInt("TotalCash"), 1500);
    EXPECT_EQ(store.GetInt("level3"), 1);
    EXPECT_EQ(store.GetInt("Vehicle2"), -7);
    EXPECT_EQ(store.GetInt("Highest"), INT_MAX);
    EXPECT_EQ(store.GetInt("Lowest"), INT_MIN);
    EXPECT_TRUE(store.HasKey("Privac"));
    EXPECT_EQ(store.GetInt("Privac", 9), 0);
    EXPECT_FALSE(store.HasKey("Sold"));
    // A deleted key gives the caller's default, just as one that was never set does.
    EXPECT_EQ(store.GetInt("Sold", -1), -1);
    EXPECT_FALSE(store.HasKey("level4"));
    EXPECT_EQ(store.GetInt("level4"), 0);
    EXPECT_EQ(store.GetInt("level4", 42), 42);
    // Reading, even of missing keys with a default, does not count as a change.
    EXPECT_FALSE(store.IsDirty());
    EXPECT_TRUE(Errors().empty());
}

// Sequences of writes in one frame, applied over a saved {TotalCash: 100, level3: 1}.
struct Op {
    // `value` matters to Set alone. DeleteAll uses neither field, and its cases pass an empty key.
    enum Kind { Set, Delete, DeleteAll } kind;
    std::string key;
    int value = 0;
};

struct SequenceCase {
    const char* name;
    std::vector<Op> ops;
    // The whole contents after the sequence, saved values included. A key that a case mentions but
    // that is missing here must be absent from the store.
    std::map<std::string, int> expected;
};

class PendingWritesTest : public PreferenceStoreTest, public ::testing::WithParamInterface<SequenceCase> {
protected:
    // Compares every key the case mentions, since the store cannot be listed.
    void ExpectContents(const PreferenceStore& store, const char* when) const {
        // Starts with the two saved keys, so that a case which does not touch them still checks
        // that they were left alone or wiped.
        std::set<std::string> keys = {"TotalCash", "level3"};
        for (const Op& op : GetParam().ops) keys.insert(op.key);
        for (const std::string& key : keys) {
            // In these cases an empty key comes from a DeleteAll and stands for no entry.
            if (key.empty()) continue;
            const auto expected = GetParam().expected.find(key);
            if (expected == GetParam().expected.end()) {
                EXPECT_FALSE(store.HasKey(key)) << key << " " << when;
            } else {
                EXPECT_TRUE(store.HasKey(key)) << key << " " << when;
                EXPECT_EQ(store.GetInt(key), expected->second) << key << " " << when;
            }
        }
    }
};

TEST_P(PendingWritesTest, FlushWritesWhatMemoryShows) {
    {
        // Puts the starting values on disk through the destructor, so the sequence runs over saved
        // rows and not over pending ones.
        PreferenceStore store(SaveFile());
        store.SetInt("TotalCash", 100);
        store.SetInt("level3", 1);
    }
    const std::map<std::string, int> saved = {{"TotalCash", 100}, {"level3", 1}};
    {
        PreferenceStore store(SaveFile());
        for (const Op& op : GetParam().ops) {
            switch (op.kind) {
                case Op::Set:
                    store.SetInt(op.key, op.value);
                    break;
                case Op::Delete:
                    store.DeleteKey(op.key);
                    break;
                case Op::DeleteAll:
                    store.DeleteAll();
                    break;
            }
        }
        // Memory must already show the outcome while nothing has been flushed, as the game reads
        // its values back within the same frame.
        ExpectContents(store, "before flush");
        // The engine only flushes frames that report a change.
        if (GetParam().expected != saved) {
            EXPECT_TRUE(store.IsDirty());
        }
        EXPECT_TRUE(store.Flush());
        EXPECT_FALSE(store.IsDirty());
    }
    PreferenceStore store(SaveFile());
    // The second comparison reads what the flush wrote, so memory and file are held to the same
    // expectation.
    ExpectContents(store, "after reopen");
    EXPECT_TRUE(Errors().empty());
}

// The order of the operations is the point. In DeleteAllThenSetAndDelete the wipe covers the saved
// level3 = 1, then level3 is set to 2 and deleted, and Privac is set to 1. A flush that let the
// later level3 steps cancel out and forgot the wipe would bring the saved 1 back, but {Privac: 1}
// is expected.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PendingWritesTest,
    ::testing::Values(
        SequenceCase{"Overwrite", {{Op::Set, "TotalCash", 250}}, {{"TotalCash", 250}, {"level3", 1}}},
        SequenceCase{"SetSameValue", {{Op::Set, "TotalCash", 100}}, {{"TotalCash", 100}, {"level3", 1}}},
        SequenceCase{"DeleteSaved", {{Op::Delete, "TotalCash"}}, {{"level3", 1}}},
        SequenceCase{"DeleteMissing", {{Op::Delete, "Vehicle2"}}, {{"TotalCash", 100}, {"level3", 1}}},
        SequenceCase{"SetThenDelete",
                     {{Op::Set, "Vehicle2", 1}, {Op::Delete, "Vehicle2"}},
                     {{"TotalCash", 100}, {"level3", 1}}},
        SequenceCase{"DeleteThenSet",
                     {{Op::Delete, "level3"}, {Op::Set, "level3", 9}},
                     {{"TotalCash", 100}, {"level3", 9}}},
        SequenceCase{"DeleteAll", {{Op::DeleteAll, ""}}, {}},
        SequenceCase{"DeleteAllThenSet", {{Op::DeleteAll, ""}, {Op::Set, "Vehicle2", 3}}, {{"Vehicle2", 3}}},
        SequenceCase{"SetThenDeleteAll", {{Op::Set, "Vehicle2", 3}, {Op::DeleteAll, ""}}, {}},
        SequenceCase{
            "DeleteAllThenSetAndDelete",
            {{Op::DeleteAll, ""}, {Op::Set, "level3", 2}, {Op::Delete, "level3"}, {Op::Set, "Privac", 1}},
            {{"Privac", 1}}}),
    CaseName<SequenceCase>);

// Keys the game may build from player names or level data. Each has a lookalike that a store which
// trimmed, escaped badly or stopped at a NUL would confuse with it.
struct KeyCase {
    const char* name;
    std::string key;
    std::string lookalike;
};

class AwkwardKeyTest : public PreferenceStoreTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AwkwardKeyTest, StoredAndReadBackAfterReopen) {
    const KeyCase& param = GetParam();
    {
        PreferenceStore store(SaveFile());
        // A bystander that must come through untouched, whatever the awkward key does to the
        // statement that stores it.
        store.SetInt("TotalCash", 5);
        store.SetInt(param.key, 77);
        // The two keys get different values, so a store that mixed them up would return 88 for the
        // key or 77 for the lookalike.
        store.SetInt(param.lookalike, 88);
    }
    {
        PreferenceStore store(SaveFile());
        EXPECT_TRUE(store.HasKey(param.key));
        EXPECT_EQ(store.GetInt(param.key), 77);
        EXPECT_EQ(store.GetInt(param.lookalike), 88);
        EXPECT_EQ(store.GetInt("TotalCash"), 5);
        // The deletion must hit the exact key. Its lookalike is still expected after the next
        // reopen.
        store.DeleteKey(param.key);
    }
    PreferenceStore store(SaveFile());
    EXPECT_FALSE(store.HasKey(param.key));
    EXPECT_EQ(store.GetInt(param.lookalike), 88);
    EXPECT_EQ(store.GetInt("TotalCash"), 5);
    EXPECT_TRUE(Errors().empty());
}

// In EmbeddedNul the s suffix keeps the zero byte: "level\0"s has 6 characters and the key 7,
// while a C string would end after "level". Long differs from its lookalike in its last character
// alone, which a cut at 4999 would lose. InvalidUtf8 shows that keys are handled as bytes and need
// not be valid text.
INSTANTIATE_TEST_SUITE_P(Keys, AwkwardKeyTest,
                         ::testing::Values(KeyCase{"SingleQuote", "O'Brien's car", "O''Brien''s car"},
                                           KeyCase{"SqlInjection", "'; DROP TABLE prefs; --", "'"},
                                           KeyCase{"Empty", "", " "},
                                           KeyCase{"Spaces", " level 3 ", "level 3"},
                                           KeyCase{"QuotesAndBackslash", "say \"hi\" \\n", "say \"hi\" \n"},
                                           KeyCase{"Placeholders", "?1 %s :key", "?1"},
                                           KeyCase{"Unicode", "Straße 🚗 車", "Strasse"},
                                           KeyCase{"EmbeddedNul", "level\0"s + "3", "level"},
                                           KeyCase{"InvalidUtf8", "\xff\xfe", "\xff"},
                                           KeyCase{"Long", std::string(5000, 'k'), std::string(4999, 'k')}),
                         CaseName<KeyCase>);

TEST_F(PreferenceStoreTest, FlushedWritesSurviveAKill) {
    const fs::path file = SaveFile();
    RunUntilKilled([&file] {
        PreferenceStore store(file);
        store.SetInt("TotalCash", 4200);
        store.Flush();  // as the end of the frame does
        // Ends the process with the store still open, so the destructor gets no chance to write
        // and the Flush above must have been enough.
        KillSelf();
    });
    // The lock held by the child ended with its process, so the file can be opened again. Whatever
    // the child left in the write-ahead log must be recovered by this open.
    PreferenceStore store(file);
    EXPECT_TRUE(store.HasKey("TotalCash"));
    EXPECT_EQ(store.GetInt("TotalCash"), 4200);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PreferenceStoreTest, UnflushedWritesAreLostOnAKill) {
    {
        // Saves level3 before the child runs, so that the child's unflushed deletion has something
        // to leave intact.
        PreferenceStore store(SaveFile());
        store.SetInt("level3", 1);
    }
    const fs::path file = SaveFile();
    RunUntilKilled([&file] {
        PreferenceStore store(file);
        store.SetInt("TotalCash", 4200);
        store.Flush();
        // From here on nothing is flushed: an overwrite, a new key and a deletion, one of each
        // kind of change that the kill must discard.
        store.SetInt("TotalCash", 9999);
        store.SetInt("Vehicle2", 1);
        store.DeleteKey("level3");
        KillSelf();
    });
    PreferenceStore store(file);
    // The state of the last flush as a whole: 4200 and not 9999, no Vehicle2, and level3 still
    // there.
    EXPECT_EQ(store.GetInt("TotalCash"), 4200);
    EXPECT_FALSE(store.HasKey("Vehicle2"));
    EXPECT_EQ(store.GetInt("level3"), 1);
}

// Ways a save file goes bad: a crash or full disk mid-copy, a stray file, another program's database.
struct DamageCase {
    const char* name;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // It must leave a damaged, non-empty file at the given path.
    void (*make)(const fs::path& file);
};

class DamagedFileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsMovedAsideAndAFreshStoreStarts) {
    GetParam().make(SaveFile());
    // Read before the store opens the file, to compare with the moved copy afterwards.
    const std::string original = ReadBytes(SaveFile());
    ASSERT_FALSE(original.empty());
    // Some cases build their file with a PreferenceStore of their own. Clearing the capture makes
    // sure the errors counted below come from opening the damaged file.
    Log::ClearCapture();
    {
        PreferenceStore store(SaveFile());
        // Nothing is taken over from the damaged file, not even in the cases whose tables do hold
        // a TotalCash entry.
        EXPECT_FALSE(store.HasKey("TotalCash"));
        EXPECT_TRUE(store.IsPersistent());
        // Written by the destructor into the new file, where the last part of the test reads it.
        store.SetInt("TotalCash", 5);
    }

    const fs::path moved = m_dir / "save.db.damaged-1";
    const std::vector<std::string> errors = Errors();
    // One error for the whole event, on one line, naming both the save and the place it was moved
    // to.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(SaveFile().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(moved.string()), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];
    // The copy must match byte for byte: finding the damage must not change the file that is kept.
    EXPECT_EQ(ReadBytes(moved), original);
    // No side files may stay behind, neither from the check of the damaged file nor from the new
    // store after it closes.
    EXPECT_EQ(Entries(m_dir), (std::set<std::string>{"save.db", "save.db.damaged-1"}));

    Log::ClearCapture();
    // Opening the replacement once more shows that it is a sound database and is not moved aside
    // in its turn.
    PreferenceStore store(SaveFile());
    EXPECT_EQ(store.GetInt("TotalCash"), 5);
    EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamageCase{"Truncated",
                   [](const fs::path& file) {
                       {
                           PreferenceStore store(file);
                           store.SetInt("TotalCash", 1);
                           // 400 rows, each key padded with 40 dots, make the file span many
                           // pages, so cutting it in half takes away pages that the rest refers
                           // to.
                           for (int i = 0; i < 400; ++i) {
                               store.SetInt("Vehicle" + std::to_string(i) + std::string(40, '.'), i);
                           }
                       }
                       // Done after the inner scope has closed the store, so that the rows are in
                       // the main file and not in a log beside it.
                       fs::resize_file(file, fs::file_size(file) / 2);
                   }},
        DamageCase{"FailsIntegrityCheck",
                   [](const fs::path& file) {
                       // Every row still reads back; only the check sees that the header's count of
                       // free pages is wrong.
                       {
                           PreferenceStore store(file);
                           store.SetInt("TotalCash", 1);
                           for (int i = 0; i < 400; ++i) store.SetInt("Vehicle" + std::to_string(i), i);
                           // The rows have to reach the file before they are deleted. Without this
                           // flush the sets and deletes would cancel out in memory, and no page
                           // would ever be freed.
                           store.Flush();
                           for (int i = 0; i < 400; ++i) store.DeleteKey("Vehicle" + std::to_string(i));
                       }
                       std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
                       // The count is a big-endian number in bytes 36 to 39, so byte 39 is its
                       // lowest. Raising it by one makes the header disagree with the list of free
                       // pages.
                       bytes.seekg(39);
                       const char freePages = static_cast<char>(bytes.get());
                       // A file stream has one position for reading and writing, and get() has
                       // moved it on. Seeking again returns to the same byte and is also required
                       // between a read and a write.
                       bytes.seekp(39);
                       bytes.put(static_cast<char>(freePages + 1));
                   }},
        DamageCase{"Garbage", [](const fs::path& file) { WriteBytes(file, Junk(8192)); }},
        DamageCase{"GarbageBehindHeader",
                   [](const fs::path& file) {
                       // The length 16 is given because the header ends in a zero byte, at which a
                       // plain C string would stop. With 8176 bytes of junk the file comes to
                       // 8192, and its start looks like a real database.
                       WriteBytes(file, std::string("SQLite format 3\0", 16) + Junk(8176));
                   }},
        DamageCase{"OtherProgramsDatabase",
                   [](const fs::path& file) {
                       // A healthy database without a prefs table. Its integrity is fine, so it
                       // has to be turned down for what it contains.
                       ExecuteRaw(file,
                                  "CREATE TABLE scores(name TEXT, points INTEGER); "
                                  "INSERT INTO scores VALUES('TotalCash', 3)");
                   }},
        DamageCase{"WrongColumns",
                   [](const fs::path& file) {
                       // The table has the right name but other columns, so finding a table called
                       // prefs is not enough.
                       ExecuteRaw(file,
                                  "CREATE TABLE prefs(name TEXT, amount TEXT, note TEXT); "
                                  "INSERT INTO prefs VALUES('TotalCash', '3', '')");
                   }},
        DamageCase{"ValueNotAnInteger",
                   [](const fs::path& file) {
                       // SQLite keeps text that it cannot convert even in an INTEGER column, so
                       // 'lots' is stored as it is. The table's layout is right and the stored
                       // value alone gives the damage away.
                       ExecuteRaw(
                           file,
                           "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                           "WITHOUT ROWID; INSERT INTO prefs VALUES(CAST('TotalCash' AS BLOB), 'lots')");
                   }},
        DamageCase{"ValueOutOfRange",
                   [](const fs::path& file) {
                       // SQLite integers have 64 bits, so 5000000000 is stored without complaint,
                       // but it is above INT_MAX (2147483647) and cannot be returned as an int.
                       ExecuteRaw(
                           file,
                           "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                           "WITHOUT ROWID; INSERT INTO prefs VALUES(CAST('TotalCash' AS BLOB), 5000000000)");
                   }}),
    CaseName<DamageCase>);

TEST_F(PreferenceStoreTest, DamagedFileTakesTheNextFreeNameWithItsLog) {
    // Takes number 1, so the damaged save must go to number 2 and leave this file as it is.
    WriteBytes(m_dir / "save.db.damaged-1", "an earlier damaged save");
    const std::string database = Junk(4096);
    const std::string log = Junk(600);
    WriteBytes(SaveFile(), database);
    // The log belongs to this database. Left behind, it would lie beside the fresh save.db under
    // the name that SQLite looks for.
    WriteBytes(m_dir / "save.db-wal", log);

    { PreferenceStore store(SaveFile()); }

    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find((m_dir / "save.db.damaged-2").string()), std::string::npos) << errors[0];
    EXPECT_EQ(ReadBytes(m_dir / "save.db.damaged-1"), "an earlier damaged save");
    EXPECT_EQ(ReadBytes(m_dir / "save.db.damaged-2"), database);
    EXPECT_EQ(ReadBytes(m_dir / "save.db.damaged-2-wal"), log);
    // The complete listing: a fresh save.db, the earlier copy, and the new copy with its log. No
    // save.db-wal remains.
    EXPECT_EQ(Entries(m_dir), (std::set<std::string>{"save.db", "save.db.damaged-1", "save.db.damaged-2",
                                                     "save.db.damaged-2-wal"}));
}

// A location that cannot hold the store at all: nothing there may be moved or changed, and the
// session still plays with preferences in memory.
struct BlockedCase {
    const char* name;
    const char* file;  // relative to the test folder
    void (*block)(const fs::path& folder);
};

class BlockedFileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(BlockedFileTest, WorksInMemoryAndLeavesTheObstacle) {
    GetParam().block(m_dir);
    // Taken after the obstacle is in place, so that it can be compared with the folder once the
    // store has come and gone.
    const std::set<std::string> before = Entries(m_dir);
    const fs::path file = m_dir / GetParam().file;
    {
        PreferenceStore store(file);
        EXPECT_FALSE(store.IsPersistent());
        store.SetInt("TotalCash", 30);
        EXPECT_EQ(store.GetInt("TotalCash"), 30);
        // Without a file there is nothing waiting to be written, so the store is not dirty and
        // Flush succeeds. The engine then has no reason to retry and the session goes on quietly.
        EXPECT_FALSE(store.IsDirty());
        EXPECT_TRUE(store.Flush());
    }
    const std::vector<std::string> errors = Errors();
    // One error for the session, from opening the file. The set and the flush add none.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_EQ(Entries(m_dir), before);
}

INSTANTIATE_TEST_SUITE_P(Locations, BlockedFileTest,
                         ::testing::Values(BlockedCase{"FolderWhereTheFileGoes", "save.db",
                                                       [](const fs::path& folder) {
                                                           // A folder with something in it stands at the file's
                                                           // own path, so it can be neither opened as a
                                                           // database nor dismissed as empty.
                                                           fs::create_directory(folder / "save.db");
                                                           WriteBytes(folder / "save.db" / "keep.txt",
                                                                      "mine");
                                                       }},
                                           BlockedCase{"FileWhereTheFolderGoes", "data/save.db",
                                                       [](const fs::path& folder) {
                                                           // A plain file has the name of the parent folder, so
                                                           // data/save.db cannot be created below it.
                                                           WriteBytes(folder / "data", "not a folder");
                                                       }}),
                         CaseName<BlockedCase>);

// Places a first run finds: no folder yet, or an empty file left by an installer.
struct FreshCase {
    const char* name;
    const char* file;  // relative to the test folder
};

class FreshStartTest : public PreferenceStoreTest, public ::testing::WithParamInterface<FreshCase> {};

TEST_P(FreshStartTest, OpensCleanlyAndSaves) {
    // The test creates no folders itself, so with "Road Rules/data/save.db" the store has to make
    // both levels before it can open the file.
    const fs::path file = m_dir / GetParam().file;
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("TotalCash"));
        store.SetInt("TotalCash", 12);
    }
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("TotalCash"), 12);
    EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Locations, FreshStartTest,
                         // An empty save.db is not a fresh start but a save cut short (DamagedSaveTest).
                         ::testing::Values(FreshCase{"MissingFolders", "Road Rules/data/save.db"},
                                           FreshCase{"NoFileYet", "save.db"}),
                         CaseName<FreshCase>);

TEST_F(PreferenceStoreTest, FailedFlushKeepsChangesForTheNextTry) {
    // Held by pointer so that it can be closed with reset() before the reader opens the same file.
    // It is opened ahead of the size limit, so the limit meets the flush and not the opening.
    auto store = std::make_unique<PreferenceStore>(SaveFile());
    store->SetInt("TotalCash", 900);

    // A full disk.
    {
        // The limit holds until the end of this block, which makes room again for the last flush.
        const test::FileSizeLimit full(0);
        EXPECT_FALSE(store->Flush());
        // A failed flush must keep its changes pending, or the next try would have nothing to
        // write.
        EXPECT_TRUE(store->IsDirty());
        // The engine retries at the end of every frame; the same failure is reported once.
        EXPECT_FALSE(store->Flush());
    }
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(SaveFile().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("disk I/O error"), std::string::npos) << errors[0];

    // TotalCash is not set again, so the 900 read at the end can come only from the change kept
    // through both failures.
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->IsDirty());
    store.reset();
    PreferenceStore reader(SaveFile());
    EXPECT_EQ(reader.GetInt("TotalCash"), 900);
}

// The game holds its save alone while it runs: a second opener (another copy of the game that got
// past the data directory's lock) leaves it alone and plays in memory, saying why.
TEST_F(PreferenceStoreTest, ASecondOpenerWhileTheGameRunsLeavesTheSaveAlone) {
    // Stays open for the whole test, and with it the lock that the second store runs into.
    PreferenceStore game(SaveFile());
    game.SetInt("TotalCash", 900);
    ASSERT_TRUE(game.Flush());
    // Makes sure that the error compared below comes from the second opener.
    Log::ClearCapture();
    PreferenceStore second(SaveFile());
    EXPECT_FALSE(second.IsPersistent());
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Preferences: cannot use " + SaveFile().string() +
                             " (database is locked); progress this session will not be saved");
    // The first store must be undisturbed: it can still change and flush its save while the other
    // is open.
    game.SetInt("TotalCash", 901);
    EXPECT_TRUE(game.Flush());
}

// The data directory deleted while the game runs: the store still writes, into a file no later
// run will open. Looked for once a second, said once, and saving counts as failed from then on.
TEST_F(PreferenceStoreTest, AFileRemovedWhilePlayingIsNoticedWithinASecond) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced by another file" : "folder deleted");
        Log::ClearCapture();
        // The round before has deleted this folder, so it is made again.
        fs::create_directories(m_dir);
        PreferenceStore store(SaveFile());
        store.SetInt("TotalCash", 900);
        ASSERT_TRUE(store.Flush());
        // The first look, with the file still in place, sets the time from which the next second
        // is counted.
        store.CheckFileIsThere(0.0);
        // The store's open file goes on working after its name is gone, so the writes themselves
        // would not reveal the loss.
        fs::remove_all(m_dir);
        if (replaced) {
            fs::create_directories(m_dir);
            // A file exists at the path again, but it is another one. Checking that the path
            // exists would miss this case.
            WriteBytes(SaveFile(), "");
        }
        // Half a second after the look at 0.0 none is due yet, so the loss goes unnoticed and
        // Saved() still reports success.
        store.CheckFileIsThere(0.5);
        EXPECT_TRUE(store.Saved()) << "looked again sooner than a second later";
        // A full second after 0.0 the store looks again and finds the file gone. The call at 2.0
        // must not log it a second time, which the comparison with a single error checks.
        store.CheckFileIsThere(1.0);
        store.CheckFileIsThere(2.0);
        const Status saved = store.Saved();
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.Error(), "progress is no longer being kept: " + SaveFile().string() +
                                     " was removed while the game ran");
        EXPECT_EQ(Errors(),
                  std::vector<std::string>{"Preferences: " + SaveFile().string() +
                                           " was removed while the game ran (its data directory "
                                           "deleted or replaced); progress is no longer being kept"});
    }
}

TEST_F(PreferenceStoreTest, OversizedKeyIsRefusedWithoutBlockingSaves) {
    {
        PreferenceStore store(SaveFile());
        // One byte more than 2^20, that is 1048577 characters.
        const std::string huge((std::size_t{1} << 20) + 1, 'k');
        store.SetInt(huge, 1);
        // The key is turned down when it is set, so memory does not show a value that could not be
        // saved.
        EXPECT_FALSE(store.HasKey(huge));
        store.SetInt("TotalCash", 8);
        // The refused key must not stay among the pending changes, where it would make this flush
        // and each later one fail.
        EXPECT_TRUE(store.Flush());
        // The refusal itself is the one error, and the flush adds none.
        EXPECT_EQ(Errors().size(), 1u);
    }
    PreferenceStore store(SaveFile());
    EXPECT_EQ(store.GetInt("TotalCash"), 8);
}

// Needs neither the fixture nor a folder: a store built without a path keeps its values in memory
// and logs no complaint that is looked for here.
TEST(PreferenceStoreMemoryTest, WorksWithoutAFile) {
    PreferenceStore store;
    EXPECT_TRUE(store.File().empty());
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("TotalCash", 3);
    // Deleting a key that was never set is allowed and leaves the other values alone.
    store.DeleteKey("level3");
    EXPECT_EQ(store.GetInt("TotalCash"), 3);
    // Changes do not make a store without a file dirty, and Flush reports success with nothing to
    // do.
    EXPECT_FALSE(store.IsDirty());
    EXPECT_TRUE(store.Flush());
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("TotalCash"));
}

}  // namespace
}  // namespace rr
