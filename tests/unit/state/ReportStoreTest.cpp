/*
 * Checks how driving reports are rated and compared, and how the store on disk keeps the best one
 * for each level. Report() builds the reports, and each store test works on a file in a temporary
 * directory of its own. The store tests offer reports to a writing store, let it go out of scope,
 * and then open the same file read-only to see what was really saved.
 */
#include "state/ReportStore.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/base/Log.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;

// Each cross costs one of five lives and adds one failed row, and a passed row closes the list
// even when the level was not completed. Report(0, false, 3, 10) has two lives left and four rows.
LevelReport Report(int level, bool completed, int crosses, float timeUsed) {
    LevelReport report;
    report.level = level;
    report.completed = completed;
    report.timeUsed = timeUsed;
    report.timeLimit = 60.0f;
    report.livesLeft = 5 - crosses;
    report.reason = completed ? "Level complete" : "Time ran out";
    for (int i = 0; i < crosses; ++i) report.rows.push_back({false, "An obstacle cost a life"});
    report.rows.push_back({true, "Reached the finish"});
    return report;
}

class ReportStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        // The process id and the test name together keep tests that run at the same time out of
        // each other's files.
        m_dir = fs::temp_directory_path() / ("report-store-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run may have left a directory of the same name behind, and an old store in it
        // would spoil the counts.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path File() const { return m_dir / ReportStore::kFileName; }

    fs::path m_dir;
};

TEST(LevelReportTest, StarsComeFromTheEndAndTheCrosses) {
    struct Case {
        bool completed;
        int crosses;
        int stars;
    };
    // A completed level starts at three stars and loses one per cross but never drops below one,
    // so five crosses still give 1. A failed level gives 0 even without a cross.
    for (const Case c : {Case{true, 0, 3}, Case{true, 1, 2}, Case{true, 2, 1}, Case{true, 5, 1},
                         Case{false, 0, 0}, Case{false, 3, 0}}) {
        SCOPED_TRACE(std::to_string(c.crosses) + (c.completed ? " completed" : " failed"));
        EXPECT_EQ(Report(0, c.completed, c.crosses, 10.0f).Stars(), c.stars);
    }
    EXPECT_EQ(LevelReport::StarText(2), "★★☆");
}

TEST(LevelReportTest, TheBetterReportHasMoreStarsThenCompletionThenLessTime) {
    // Time decides last: three stars in 50 s beat two stars in 10 s.
    EXPECT_TRUE(Report(0, true, 0, 50.0f).BetterThan(Report(0, true, 1, 10.0f)));
    EXPECT_TRUE(Report(0, true, 2, 50.0f).BetterThan(Report(0, false, 0, 10.0f)));
    EXPECT_TRUE(Report(0, true, 0, 10.0f).BetterThan(Report(0, true, 0, 11.0f)));
    // The comparison is strict, so of two equal reports neither is the better.
    EXPECT_FALSE(Report(0, true, 0, 10.0f).BetterThan(Report(0, true, 0, 10.0f)));
}

TEST_F(ReportStoreTest, KeepsOnlyEachLevelsBestAcrossReopening) {
    {
        // The block closes this store before the file is opened again below.
        ReportStore store(File());
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.Offer(Report(0, true, 1, 30.0f)));
        EXPECT_TRUE(store.Offer(Report(0, true, 0, 40.0f)));   // more stars
        EXPECT_FALSE(store.Offer(Report(0, true, 1, 20.0f)));  // fewer stars, faster
        // A failed run is kept too when its level has no report yet.
        EXPECT_TRUE(store.Offer(Report(2, false, 0, 60.0f)));
    }
    const ReportStore reopened(File(), /*readOnly=*/true);
    const std::vector<LevelReport> all = reopened.All();
    ASSERT_EQ(all.size(), 2u);
    const LevelReport wanted = Report(0, true, 0, 40.0f);
    EXPECT_EQ(all[0].level, 0);
    EXPECT_EQ(all[0].Stars(), 3);
    EXPECT_FLOAT_EQ(all[0].timeUsed, 40.0f);
    EXPECT_EQ(all[0].rows, wanted.rows);
    EXPECT_EQ(all[0].reason, wanted.reason);
    EXPECT_EQ(all[1].level, 2);
    EXPECT_FALSE(all[1].completed);
    // Level 1 was never offered, and a level without a report gives null.
    EXPECT_EQ(reopened.Best(1), nullptr);
}

TEST_F(ReportStoreTest, RowTextWithNewlinesIsKeptOnOneLine) {
    LevelReport report = Report(1, true, 0, 5.0f);
    report.rows.insert(report.rows.begin(), {true, "two\nlines"});
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // it is reopened.
    ReportStore(File()).Offer(report);
    const ReportStore reopened(File(), true);
    ASSERT_NE(reopened.Best(1), nullptr);
    // Two rows: the inserted one and the finish row from Report(). A line break kept as such would
    // have split the first.
    ASSERT_EQ(reopened.Best(1)->rows.size(), 2u);
    EXPECT_EQ(reopened.Best(1)->rows[0].line, "two lines");
}

TEST_F(ReportStoreTest, AFileThatIsNotOursIsMovedAsideAndTheStoreStartsEmpty) {
    std::ofstream(File(), std::ios::binary) << "not a database at all, just some bytes of text";
    // Only lines logged after this mark count, so the error must come from opening the damaged
    // file.
    const std::size_t mark = Log::Position();
    {
        ReportStore store(File());
        EXPECT_TRUE(store.All().empty());
        EXPECT_TRUE(fs::exists(m_dir / (std::string(ReportStore::kFileName) + ".damaged-1")));
        bool told = false;
        for (const LogLine& line : Log::Since(mark))
            told = told ||
                   (line.level == LogLevel::Error && line.text.find("Driving reports") != std::string::npos);
        EXPECT_TRUE(told) << "no error line named the driving reports";
        EXPECT_TRUE(store.Offer(Report(0, true, 0, 9.0f)));
    }
    // Read again once the game has closed it: a store is held by one run at a time.
    EXPECT_NE(ReportStore(File(), true).Best(0), nullptr);
}

}  // namespace
}  // namespace rr
