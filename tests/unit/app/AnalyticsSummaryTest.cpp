// `roadrules analytics`: the summary of analytics.db, from a store written directly and from real
// runs of the game that share a data directory.

#include "app/AnalyticsSummary.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/play/PlayRunner.hpp"
#include "platform/analyticssdk/AnalyticsStore.hpp"
#include "platform/analyticssdk/AnalyticsTestSupport.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;
using test::AdEvent;
using test::BusinessEvent;
using test::Dropped;
using test::FirstEvent;

// Checks the exit code and returns the printed text. A wrong code is recorded without stopping, so
// the caller's comparison of the text is still reported.
std::string Summary(const fs::path& dataDir, ExitCode expectedCode = ExitCode::Ok) {
    std::ostringstream out;
    EXPECT_EQ(PrintAnalyticsSummary(dataDir, out), expectedCode);
    return out.str();
}

TEST(AnalyticsSummaryTest, GroupsVisitsAdEventsRevenueAndDrops) {
    test::TempFolder data;
    const char* nameReason = "event name has characters other than letters, digits and underscores";
    {
        // Each block opens and closes the store once, which counts as one run. Closing matters as
        // well, because a store that is still open cannot be summarised.
        AnalyticsStore store(data.Path() / "analytics.db");
        store.Add(FirstEvent("MAINMENU"));
        store.Add(FirstEvent("GamePlay"));
        store.Add(
            Dropped(FirstEvent("Ad Action = Show", ", Ad Type = Banner ", ", Formate = Banner"), nameReason));
        store.Add(Dropped(AdEvent(AdAction::Show, AdType::Banner, "ADMOB", " _BannerAdId b1"),
                          "ad SDK name is not lower case"));
        store.Add(BusinessEvent("USD", 1500, "Banner", "b1"));
        store.Add(BusinessEvent("USD", 2000, "InterStitial ad id", "i1"));
    }
    {
        AnalyticsStore store(data.Path() / "analytics.db");
        store.Add(FirstEvent("MAINMENU"));
        store.Add(
            Dropped(FirstEvent("Ad Action = Show", ", Ad Type = Banner ", ", Formate = Banner"), nameReason));
        // The same format as the 1500 above but another placement: revenue is grouped by format
        // and currency, so the two add up to 2000. The EUR amount below gets its own line.
        store.Add(BusinessEvent("USD", 500, "Banner", "b2"));
        store.Add(BusinessEvent("EUR", 700, "Banner", "b1"));
        store.Add(BusinessEvent("USD", -100, "AppOpen ", "a1"));
    }
    const std::string file = (data.Path() / "analytics.db").string();
    // Six events from the first run and five from the second make 11. Three are marked as dropped:
    // the parameter event in both runs and the "ADMOB" one. They still count in their own sections
    // and are listed again at the end, equal ones joined as "2 x". Names stay in quotes so that
    // the trailing space in "AppOpen " remains visible.
    EXPECT_EQ(Summary(data.Path()),
              "Analytics store " + file +
                  ": 2 runs, 11 events, 3 the real services would drop\n"
                  "\n"
                  "Screen visits\n"
                  "  MAINMENU  2\n"
                  "  GamePlay  1\n"
                  "\n"
                  "Events with a parameter, by name\n"
                  "  \"Ad Action = Show\"  2  (2 would be dropped)\n"
                  "\n"
                  "Ad events (action, type, ad network, placement)\n"
                  "  Show Banner \"ADMOB\" \" _BannerAdId b1\"  1  (1 would be dropped)\n"
                  "\n"
                  "Revenue by format and currency (amounts as sent)\n"
                  "  \"Banner\"              USD  2000  from 2 events\n"
                  "  \"InterStitial ad id\"  USD  2000  from 1 event\n"
                  "  \"Banner\"              EUR  700  from 1 event\n"
                  "  \"AppOpen \"            USD  -100  from 1 event\n"
                  "\n"
                  "Events the real services would drop\n"
                  "  2 x first \"Ad Action = Show\" \", Ad Type = Banner \" \", Formate = Banner\": " +
                  std::string(nameReason) +
                  "\n"
                  "  1 x ad Show Banner \"ADMOB\" \" _BannerAdId b1\": ad SDK name is not lower case\n");
}

TEST(AnalyticsSummaryTest, AMissingStoreIsReportedAndNotCreated) {
    test::TempFolder data;
    const fs::path file = data.Path() / "analytics.db";
    EXPECT_EQ(Summary(data.Path(), ExitCode::Failed),
              "No analytics summary: " + file.string() + " does not exist\n");
    // Opening a store creates its file, so asking for a summary must look for the file first and
    // leave the folder as it was.
    EXPECT_FALSE(fs::exists(file));
}

// Neither blocks: a FIFO in the store's place is not opened, and a store the game holds while
// it runs is not waited for.
TEST(AnalyticsSummaryTest, AStoreThatCannotBeReadNowIsReportedAtOnce) {
    test::TempFolder data;
    const fs::path file = data.Path() / "analytics.db";
    // Opening a FIFO for reading normally waits for a writer, and none exists here, so a summary
    // that tried it would hang the test.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    EXPECT_EQ(Summary(data.Path(), ExitCode::Failed), "No analytics summary: cannot read " + file.string() +
                                                          ": something other than a file is in its place\n");
    // The path has to be free before a real store can be created there.
    fs::remove(file);

    AnalyticsStore running(file);
    running.Add(FirstEvent("MAINMENU"));
    // Flushing puts the event on disk while the store stays open, so the failure below comes from
    // the store being in use and not from an absent file.
    ASSERT_TRUE(running.Flush());
    EXPECT_EQ(Summary(data.Path(), ExitCode::Failed),
              "No analytics summary: cannot read " + file.string() +
                  ": it is in use by the roadrules running in its data directory\n");
}

TEST(AnalyticsSummaryTest, RunsOfTheGameAddUpInTheSameDataDirectory) {
    test::TempFolder data;
    const fs::path script = data.Path() / "visit.play";
    // The wait gives the dependency check time to answer; events logged before that would be lost.
    // The second name contains a space, which makes it an event the real service would drop.
    std::ofstream(script) << "boot\n"
                             "wait 0.5\n"
                             "call FirebaseAnalyticsHandler.LogFirebaseEvent \"MAINMENU\"\n"
                             "call FirebaseAnalyticsHandler.LogFirebaseEvent \"Main Menu\"\n"
                             "expect dropped first \"Main Menu\"\n";
    // Both runs get the same data directory, and that is what lets the second add to the store
    // left by the first.
    const play::RunOptions options{fs::path(ROADRULES_SOURCE_DIR) / "tests/fixtures/analytics", data.Path(),
                                   60.0, 1};
    for (int run = 0; run < 2; ++run) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = ExitStatus(play::RunScript(script, options));
        testing::internal::GetCapturedStdout();
        const std::string errors = testing::internal::GetCapturedStderr();
        // Stops at the first failed run, since the totals below hold only when both have finished.
        ASSERT_EQ(code, 0) << errors;
    }
    const std::string summary = Summary(data.Path());
    // Two runs with two events each give 4, and the "Main Menu" event of each run gives the 2
    // drops.
    EXPECT_NE(summary.find(": 2 runs, 4 events, 2 the real services would drop\n"), std::string::npos)
        << summary;
    // A visit that would be dropped is still counted as a visit, with a note beside it. The extra
    // space after MAINMENU lines up the counts, its name being one character shorter.
    EXPECT_NE(summary.find("Screen visits\n  MAINMENU   2\n  Main Menu  2  (2 would be dropped)\n"),
              std::string::npos)
        << summary;
    EXPECT_NE(
        summary.find("  2 x first \"Main Menu\": event name has characters other than letters, digits and "
                     "underscores\n"),
        std::string::npos)
        << summary;
}

}  // namespace
}  // namespace rr
