// The local event store: what it keeps across runs, when it writes, and what it does with files
// that are not a healthy store of ours.

#include "platform/analyticssdk/AnalyticsStore.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.hpp"
#include "platform/engine/base/FileSizeLimit.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;
using test::AdEvent;
using test::BusinessEvent;
using test::CapturedLines;
using test::Dropped;
using test::FirstEvent;

// Every stored field of an event, as one comparable line.
std::string Row(const AnalyticsEvent& e) {
    // The quotes make an empty value or a trailing space visible when a comparison fails.
    return DescribeEvent(e) + " | cart \"" + e.cartType + "\" | dropped \"" + e.dropReason + "\"";
}

std::vector<std::string> Rows(const std::vector<AnalyticsEvent>& events) {
    // Comparing lines of text needs no equality operator on AnalyticsEvent, and a failure prints
    // the differing rows in readable form.
    std::vector<std::string> rows;
    for (const AnalyticsEvent& e : events) rows.push_back(Row(e));
    return rows;
}

AnalyticsStore::Contents ReadOrFail(const fs::path& file) {
    auto contents = AnalyticsStore::Read(file);
    // EXPECT instead of ASSERT, since the function returns a value. After a failed read the caller
    // gets empty contents and goes on, so one cause can show up as several failures.
    EXPECT_TRUE(contents) << contents.Error();
    return contents ? *contents : AnalyticsStore::Contents{};
}

std::string ReadBytes(const fs::path& file) {
    // Binary mode keeps the bytes exact for the before-and-after comparisons. A file that cannot
    // be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AnalyticsStoreTest : public testing::Test {
protected:
    AnalyticsStoreTest() {
        Log::SetConsole(false);
        Log::ClearCapture();
    }
    ~AnalyticsStoreTest() override { Log::SetConsole(true); }

    fs::path File() const { return m_folder.Path() / "analytics.db"; }

    test::TempFolder m_folder;
};

TEST_F(AnalyticsStoreTest, KeepsEveryFieldAcrossRunsInOrder) {
    // The negative amount and the trailing space in the item type must both come back unchanged;
    // the store neither corrects nor trims.
    AnalyticsEvent business = BusinessEvent("USD", -1294967296, "RewardedInterstital ", "unit/1");
    business.cartType = "";
    const std::vector<AnalyticsEvent> firstRun = {
        FirstEvent("MAINMENU"),
        // An empty parameter is still a parameter; only its absence is stored as none.
        FirstEvent("E", "", ""),
        Dropped(FirstEvent("Ad Action = Show", ", Ad Type = Banner ", ", Formate = Banner"),
                "event name has characters other than letters, digits and underscores"),
        // Names travel as bound values, never as SQL.
        FirstEvent("x'); DROP TABLE events; --", "\"quoted\"", "semi;colon"),
        AdEvent(AdAction::RewardReceived, AdType::RewardedVideo, "Admob", "<RewardedAd>"),
        business,
    };
    {
        // The inner scope closes this store before the next one opens the file, as two runs of the
        // game would.
        AnalyticsStore store(File());
        ASSERT_TRUE(store.IsPersistent());
        for (const AnalyticsEvent& e : firstRun) store.Add(e);
        EXPECT_TRUE(store.Flush());
    }
    { AnalyticsStore idle(File()); }  // a run that sends nothing leaves no trace
    {
        AnalyticsStore store(File());
        store.Add(AdEvent(AdAction::Loaded, AdType::AppOpen, "admob", ""));
    }  // written as the store closes

    const AnalyticsStore::Contents contents = ReadOrFail(File());
    // Three stores were opened, but only two count as runs: a run is recorded with its first
    // written events, not on opening.
    EXPECT_EQ(contents.runs, 2);
    std::vector<AnalyticsEvent> expected = firstRun;
    expected.push_back(AdEvent(AdAction::Loaded, AdType::AppOpen, "admob", ""));
    EXPECT_EQ(Rows(contents.events), Rows(expected));
    EXPECT_TRUE(CapturedLines(LogLevel::Error).empty());
}

TEST_F(AnalyticsStoreTest, EventsWaitForFlushAndAFailedFlushKeepsThem) {
    std::optional<AnalyticsStore> store(std::in_place, File());
    store->Add(FirstEvent("One"));
    store->Add(FirstEvent("Two"));
    EXPECT_TRUE(store->HasPending());

    // A full disk: the write fails, is reported once, and is retried later.
    {
        const test::FileSizeLimit full(0);
        EXPECT_FALSE(store->Flush());
        EXPECT_FALSE(store->Flush());
    }
    EXPECT_EQ(CapturedLines(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(store->HasPending());

    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasPending());
    EXPECT_EQ(CapturedLines(LogLevel::Info).back(),
              "Analytics: writing events to " + File().string() + " works again");
    store.reset();
    EXPECT_EQ(Rows(ReadOrFail(File()).events), Rows({FirstEvent("One"), FirstEvent("Two")}));
}

/// A store of this game holding one event, then changed by `sql`.
void StoreWithRow(const fs::path& file, const char* sql) {
    {
        // The store closes at the end of this block, which writes the event. The SQL needs that
        // row on disk, since an UPDATE on an empty table would change nothing.
        AnalyticsStore store(file);
        store.Add(FirstEvent("Before"));
    }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

TEST_F(AnalyticsStoreTest, DamagedOrForeignFilesAreMovedAsideNeverOverwritten) {
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"junk bytes",
         [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(3000, '\x5a'); }},
        {"another program's database",
         [](const fs::path& f) {
             // A valid SQLite file, but without the game's tables, so being able to open it is not
             // enough for the store to accept it.
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs(key BLOB PRIMARY KEY, value INTEGER)", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         }},
        // Our own tables with a row the reader refuses: the run's events must not go in beside it.
        {"an event of a kind the game does not know",
         [](const fs::path& f) { StoreWithRow(f, "UPDATE events SET kind = 'mystery'"); }},
        {"an ad event of an unknown action",
         [](const fs::path& f) {
             // The kind and the type are set along with the action, so that the row is read as an
             // ad event and the action is what gets refused.
             StoreWithRow(f, "UPDATE events SET kind = 'ad', ad_action = 'teleported', ad_type = 'banner'");
         }},
        // Our tables by name, but the column the reader orders by is gone: new events would go in
        // and never come out.
        {"an events table without its seq column",
         [](const fs::path& f) { StoreWithRow(f, "ALTER TABLE events RENAME COLUMN seq TO ses"); }},
        {"a runs table without its started column",
         [](const fs::path& f) { StoreWithRow(f, "ALTER TABLE runs RENAME COLUMN started TO begun"); }},
        {"an events table without a column the game writes",
         [](const fs::path& f) { StoreWithRow(f, "ALTER TABLE events RENAME COLUMN run TO ran"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own folder, so that files set aside by one case cannot shift the
        // number expected in the next.
        test::TempFolder folder;
        const fs::path file = folder.Path() / "analytics.db";
        // With damaged-1 already taken, the store has to pick the next free number, 2, and leave
        // the older file as it is.
        std::ofstream(folder.Path() / "analytics.db.damaged-1") << "an older one";
        c.make(file);
        // Read after the damage and before the store opens the file, to prove later that it was
        // moved byte for byte.
        const std::string original = ReadBytes(file);
        // Some cases open a store of their own while making the file; clearing here keeps its
        // lines out of the count.
        Log::ClearCapture();
        {
            AnalyticsStore store(file);
            EXPECT_TRUE(store.IsPersistent());
            store.Add(FirstEvent("AfterRepair"));
        }
        EXPECT_EQ(ReadBytes(folder.Path() / "analytics.db.damaged-2"), original);
        EXPECT_EQ(ReadBytes(folder.Path() / "analytics.db.damaged-1"), "an older one");
        const auto errors = CapturedLines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("moved it to " + (folder.Path() / "analytics.db.damaged-2").string()),
                  std::string::npos)
            << errors[0];
        // The replacement starts empty: the old "Before" row stays in the file moved aside and is
        // not carried over.
        EXPECT_EQ(Rows(ReadOrFail(file).events), Rows({FirstEvent("AfterRepair")}));
    }
}

TEST_F(AnalyticsStoreTest, UnusableLocationKeepsTheRunInMemory) {
    fs::create_directories(File());  // a folder where the file should be
    AnalyticsStore store(File());
    EXPECT_FALSE(store.IsPersistent());
    store.Add(FirstEvent("Kept"));
    // With nowhere to write, Flush still reports success. Staying in memory is a working mode,
    // announced by the one error line when the store opened.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.Events().size(), 1u);
    // Unlike a damaged file, the folder in the way is left where it is.
    EXPECT_TRUE(fs::is_directory(File()));
    const auto errors = CapturedLines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(errors[0].rfind("Analytics: cannot use " + File().string(), 0), 0u) << errors[0];
}

TEST_F(AnalyticsStoreTest, ReadingNeverCreatesOrAcceptsAStrangeFile) {
    const auto missing = AnalyticsStore::Read(File());
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Error(), File().string() + " does not exist");
    // SQLite creates a missing file by default when it opens one, so Read has to avoid that.
    EXPECT_FALSE(fs::exists(File()));

    std::ofstream(File()) << "not a database";
    // Opening a store on such a file would move it aside; Read only refuses it and leaves its
    // bytes alone.
    EXPECT_FALSE(AnalyticsStore::Read(File()));
    EXPECT_EQ(ReadBytes(File()), "not a database");
}

// A year of play must not fill the disk: the store keeps its newest events up to its bound,
// across runs, and forgets the runs left without any.
TEST_F(AnalyticsStoreTest, KeepsOnlyTheNewestEventsUpToItsBound) {
    for (int run = 0; run < 3; ++run) {
        AnalyticsStore store(File(), 4);
        for (int i = 0; i < 3; ++i)
            store.Add(FirstEvent("R" + std::to_string(run) + "E" + std::to_string(i)));
        ASSERT_TRUE(store.Flush());
    }
    const AnalyticsStore::Contents kept = ReadOrFail(File());
    EXPECT_EQ(Rows(kept.events),
              Rows({FirstEvent("R1E2"), FirstEvent("R2E0"), FirstEvent("R2E1"), FirstEvent("R2E2")}));
    EXPECT_EQ(kept.runs, 2);
    EXPECT_TRUE(CapturedLines(LogLevel::Error).empty());
}

// The folder made immutable while the game runs (chattr -R +i): the log can no longer be written,
// which the store says once; it must not die by a signal on a mapped file it can no longer write.
TEST_F(AnalyticsStoreTest, AFolderMadeImmutableWhileWritingIsSaidAndSurvived) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a folder immutable (chattr +i) needs root";
    std::optional<AnalyticsStore> store(std::in_place, File());
    store->Add(FirstEvent("Before"));
    ASSERT_TRUE(store->Flush());
    const std::string folder = m_folder.Path().string();
    if (std::system(("chattr -R +i " + folder + " 2>/dev/null").c_str()) != 0) {
        std::system(("chattr -R -i " + folder + " 2>/dev/null").c_str());
        GTEST_SKIP() << "this file system has no immutable flag";
    }
    ::sync();  // the written pages are clean again, so a mapped one would fault on its next write
    store->Add(FirstEvent("After"));
    const bool flushed = store->Flush();
    store->Add(FirstEvent("Again"));
    const bool again = store->Flush();
    std::system(("chattr -R -i " + folder).c_str());
    EXPECT_FALSE(flushed);
    EXPECT_FALSE(again);
    const auto errors = CapturedLines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Analytics: could not write events to " + File().string(), 0), 0u) << errors[0];
    EXPECT_TRUE(store->Flush()) << "writable again, the waiting events go in";
    store.reset();
    EXPECT_EQ(Rows(ReadOrFail(File()).events),
              Rows({FirstEvent("Before"), FirstEvent("After"), FirstEvent("Again")}));
}

}  // namespace
}  // namespace rr
