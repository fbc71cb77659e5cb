/*
 * Takes a DrivingRecord through short made-up drives and checks the LevelReport it builds. A drive
 * runs Begin, then Met, Answered and OnPavement as things happen, then End; Build turns what was
 * kept into rows, a reason and stars. End closes the record, so later events leave the report as
 * it was, and Begin starts it afresh. The last test fills a LevelReport by hand and checks how
 * ReportPanel fits its rows into a given number of slots.
 */
#include "level/DrivingRecord.hpp"

#include <gtest/gtest.h>

#include "level/ReportPanel.hpp"

namespace rr {
namespace {

// Joins each row's verdict and text, so that one comparison checks the order, the marks and the
// wording together.
std::vector<std::string> Lines(const LevelReport& report) {
    std::vector<std::string> lines;
    for (const ReportRow& row : report.rows) lines.push_back((row.passed ? "+ " : "- ") + row.line);
    return lines;
}

TEST(DrivingRecordTest, RowsFollowTheOrderMetAndAPromptPassesOnlyWhenAnswered) {
    DrivingRecord record;
    record.Begin();
    // A prompt goes in as not passed, and Answered turns that same row into a pass without moving
    // it. The left prompt further down shows the other outcome: it gets no answer and keeps its
    // cross.
    record.Met(RuleKind::RightIndicator, false);
    record.Answered(RuleKind::RightIndicator);
    record.Met(RuleKind::Warning, false);
    record.Met(RuleKind::LeftIndicator, false);  // never answered
    record.Answered(RuleKind::RightIndicator);   // no right prompt waits: changes nothing
    record.Met(RuleKind::Signal, true);
    record.End(LevelEnd::Completed);
    record.End(LevelEnd::TimeRanOut);       // the first end counts
    record.Met(RuleKind::LifeLost, false);  // after the end: not recorded
    const LevelReport report = record.Build(0, 20.0f, 60.0f, 5);
    EXPECT_EQ(Lines(report), (std::vector<std::string>{"+ Indicated right in time",
                                                       "- Hit a warning obstacle", "- Did not indicate left",
                                                       "+ Stopped at the signal", "+ Reached the finish"}));
    EXPECT_TRUE(report.completed);
    // Two crosses, the warning and the left prompt, leave one star. The pavement test below shows
    // two stars for a single cross.
    EXPECT_EQ(report.Stars(), 1);
    EXPECT_EQ(report.reason, "Level complete");
}

TEST(DrivingRecordTest, EachFailureSaysWhy) {
    struct Case {
        LevelEnd how;
        float value;
        const char* reason;
        const char* lastRow;
    };
    // The value matters for speeding, where 30.4 is written as 30 km/h; the other two ends pass 0
    // and their texts do not show it.
    for (const Case c : {
             Case{LevelEnd::TimeRanOut, 0.0f, "Time ran out: all 60 s used", "Time ran out"},
             Case{LevelEnd::Speeding, 30.4f, "Too fast: 30 km/h (30 km/h or more fails)",
                  "Over the limit at 30 km/h"},
             Case{LevelEnd::OutOfLives, 0.0f, "Out of lives: hit again after the last life",
                  "Hit with no life left"},
         }) {
        DrivingRecord record;
        record.Begin();
        record.End(c.how, c.value);
        // The time used equals the limit here, which matches the "all 60 s used" of the first
        // case.
        const LevelReport report = record.Build(3, 60.0f, 60.0f, 0);
        EXPECT_EQ(report.reason, c.reason);
        // Calling back() on an empty vector is undefined, so an empty report has to stop the test
        // here.
        ASSERT_FALSE(report.rows.empty());
        EXPECT_EQ(report.rows.back().line, c.lastRow);
        EXPECT_FALSE(report.rows.back().passed);
        EXPECT_EQ(report.Stars(), 0);
    }
}

TEST(DrivingRecordTest, PointsPastTheCapacityAreCountedNotLost) {
    DrivingRecord record;
    record.Begin();
    // Three points more than the record has room for.
    for (std::size_t i = 0; i < DrivingRecord::kCapacity + 3; ++i) record.Met(RuleKind::Diversion, true);
    record.End(LevelEnd::Completed);
    const LevelReport report = record.Build(0, 1.0f, 0.0f, 5);
    // The kept points fill the first kCapacity rows, then come one row for the surplus and one for
    // the finish, hence the + 2. The surplus row therefore sits at index kCapacity.
    ASSERT_EQ(report.rows.size(), DrivingRecord::kCapacity + 2);
    EXPECT_EQ(report.rows[DrivingRecord::kCapacity].line, "3 more rule points met");
    EXPECT_EQ(report.TimeText(), "1 s");
}

TEST(DrivingRecordTest, ThePavementIsOneRowWhereItsFirstStretchBeganWithTheWholeTime) {
    struct Case {
        float first, second;
        std::vector<std::string> lines;
        int stars;  // the pavement's cross costs a star as every cross does
    };
    // The two stretches are added before anything is decided: 1.5 + 1.2 = 2.7 s is shown as 3 s,
    // and 0.5 + 0.75 = 1.25 s as 1 s. The last pair makes 0.75 s, which gives no row and costs no
    // star, although plain rounding would have made it 1 s.
    for (const Case& c : {
             Case{1.5f,
                  1.2f,
                  {"- Did not indicate right", "- Drove on the pavement for 3 s", "+ Stopped at the signal",
                   "+ Reached the finish"},
                  1},
             Case{0.5f,
                  0.75f,
                  {"- Did not indicate right", "- Drove on the pavement for 1 s", "+ Stopped at the signal",
                   "+ Reached the finish"},
                  1},
             Case{0.25f,
                  0.5f,
                  {"- Did not indicate right", "+ Stopped at the signal", "+ Reached the finish"},
                  2},
         }) {
        DrivingRecord record;
        record.Begin();
        record.Met(RuleKind::RightIndicator, false);
        // The first stretch falls between the prompt and the signal and the second after the
        // signal, so the row's place tells which of them set it.
        record.OnPavement(c.first);
        record.Met(RuleKind::Signal, true);
        record.OnPavement(c.second);
        record.End(LevelEnd::Completed);
        // If this were counted, the first case would read 33 s instead of 3 s.
        record.OnPavement(30.0f);  // after the end: not counted
        const LevelReport report = record.Build(0, 20.0f, 60.0f, 5);
        EXPECT_EQ(Lines(report), c.lines) << c.first << " + " << c.second << " s";
        EXPECT_EQ(report.Stars(), c.stars) << c.first << " + " << c.second << " s";
    }
    DrivingRecord again;
    again.Begin();
    again.OnPavement(5.0f);
    again.Begin();  // a fresh drive forgets the pavement
    again.End(LevelEnd::Completed);
    EXPECT_EQ(Lines(again.Build(0, 1.0f, 60.0f, 5)), (std::vector<std::string>{"+ Reached the finish"}));
}

// With five rows and three slots, the last slot gives up its own row to stand for rows 2, 3 and 4,
// hence "and 3 more". With eight slots everything fits, and a slot past the last row gets an empty
// text.
TEST(ReportPanelTest, RowsBeyondTheSlotsEndInAndNMore) {
    LevelReport report;
    for (int i = 0; i < 5; ++i) report.rows.push_back({i % 2 == 0, "Row " + std::to_string(i)});
    EXPECT_EQ(ReportPanel::RowText(report, 0, 3), "✓ Row 0");
    EXPECT_EQ(ReportPanel::RowText(report, 1, 3), "✗ Row 1");
    EXPECT_EQ(ReportPanel::RowText(report, 2, 3), "and 3 more");
    EXPECT_EQ(ReportPanel::RowText(report, 4, 8), "✓ Row 4");
    EXPECT_EQ(ReportPanel::RowText(report, 5, 8), "");
}

}  // namespace
}  // namespace rr
