// The rules by which `roadrules autoplay` passes a tour: every level completed at least once, the
// one skip asked for done by the level asked for and nothing else left uncompleted, and, to be
// clean, every completion clean.

#include "app/autopilot/TourReport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rr {
namespace {

// How one drive of a level ended; Result turns it into the fields that a tour report is judged by.
enum class Drive { Clean, LostLife, Failed, Skipped };

LevelResult Result(int level, Drive drive) {
    LevelResult r;
    r.level = level;
    // A drive that lost a life still counts as completed, while Failed and Skipped both leave this
    // false and differ in the skipped flag.
    r.completed = drive == Drive::Clean || drive == Drive::LostLife;
    r.skipped = drive == Drive::Skipped;
    r.timeLimit = 100.0f;
    // Drives that did not complete the level use up the whole 100 s limit; the others finish at
    // half of it.
    r.timeUsed = drive == Drive::Skipped || drive == Drive::Failed ? 100.0f : 50.0f;
    r.livesAtStart = 5;
    // LostLife ends with 4 of the 5 lives it started with. Failed keeps all 5, so its case rests
    // on the missing completion and not on a lost life.
    r.lives = drive == Drive::LostLife ? 4 : 5;
    return r;
}

// Builds a three-level report from drives listed in the order they were made; a level may appear
// more than once, as when it is skipped and completed later. A skipLevel of 0 means that no skip
// was asked for.
TourReport Tour(int skipLevel, std::vector<std::pair<int, Drive>> drives) {
    TourReport report;
    report.skipLevel = skipLevel;
    report.levelCount = 3;
    // The garage counts as visited by default, so a case fails for what its drives say unless it
    // changes this itself.
    report.garage.done = true;
    for (const auto& [level, drive] : drives) report.levels.push_back(Result(level, drive));
    return report;
}

TEST(TourReportTest, OnlyTheSkipAskedForMayBeLeftUncompleted) {
    using D = Drive;
    struct Case {
        std::string name;
        TourReport report;
        bool allCompleted;
        bool clean;
    };
    // This tour and the next have the same drives as the first row, which passes. Each then
    // changes a single field, so that field alone must turn both verdicts to false.
    TourReport stopped = Tour(0, {{1, D::Clean}, {2, D::Clean}, {3, D::Clean}});
    stopped.failure = "waited 8 s of real time for #play";
    TourReport noGarage = Tour(0, {{1, D::Clean}, {2, D::Clean}, {3, D::Clean}});
    noGarage.garage.done = false;
    const Case cases[] = {
        {"every level clean, no skip asked", Tour(0, {{1, D::Clean}, {2, D::Clean}, {3, D::Clean}}), true,
         true},
        {"the skipped level completed later",
         Tour(2, {{1, D::Clean}, {2, D::Skipped}, {3, D::Clean}, {2, D::Clean}}), true, true},
        {"a life lost is completed but not clean",
         Tour(2, {{1, D::Clean}, {2, D::Skipped}, {3, D::LostLife}, {2, D::Clean}}), true, false},
        {"the skipped level never completed", Tour(2, {{1, D::Clean}, {2, D::Skipped}, {3, D::Clean}}), false,
         false},
        {"the skip asked for not done", Tour(2, {{1, D::Clean}, {2, D::Clean}, {3, D::Clean}}), false, false},
        {"another level skipped", Tour(2, {{1, D::Skipped}, {2, D::Clean}, {3, D::Clean}, {1, D::Clean}}),
         false, false},
        {"a skip when none was asked",
         Tour(0, {{1, D::Clean}, {2, D::Skipped}, {3, D::Clean}, {2, D::Clean}}), false, false},
        {"skipped twice",
         Tour(2, {{1, D::Clean}, {2, D::Skipped}, {3, D::Clean}, {2, D::Skipped}, {2, D::Clean}}), false,
         false},
        {"a failure, even one made good later",
         Tour(0, {{1, D::Clean}, {2, D::Failed}, {3, D::Clean}, {2, D::Clean}}), false, false},
        {"a level never reached", Tour(0, {{1, D::Clean}, {2, D::Clean}}), false, false},
        {"the tour stopped early", stopped, false, false},
        {"the garage not visited", noGarage, false, false},
    };
    // Both verdicts are checked for each row because they can differ: the row with a lost life is
    // completed but not clean, and it is the one row that tells the two apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.report.AllCompleted(), c.allCompleted);
        EXPECT_EQ(c.report.IsClean(), c.clean);
    }
}

// One visit is changed step by step, so each expected line depends on the fields set so far. With
// done still false the line leaves out the vehicle, although its number and name are already
// filled in.
TEST(TourReportTest, TheGarageLineSaysWhatWasPaid) {
    GarageVisit visit;
    visit.vehicle = 3;
    visit.name = "Sports";
    EXPECT_EQ(visit.Line(), "garage: no vehicle bought");
    visit.done = true;
    // Done without bought means the vehicle was owned before, so no price or cash appears in the
    // line.
    EXPECT_EQ(visit.Line(), "garage: Sports (vehicle 3) owned already, selected");
    visit.bought = true;
    visit.price = 50000;
    // The amounts agree with each other: 110000 less the price of 50000 leaves 60000.
    visit.cashBefore = 110000;
    visit.cashAfter = 60000;
    EXPECT_EQ(visit.Line(), "garage: bought Sports (vehicle 3) for 50000, cash 110000 -> 60000");
}

}  // namespace
}  // namespace rr
