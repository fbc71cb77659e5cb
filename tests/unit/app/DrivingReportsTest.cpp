// `roadrules report`: its exit status and first line for a data directory without reports, with a
// damaged store, and with a kept report.

#include "app/DrivingReports.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/ShownPath.hpp"
#include "platform/engine/base/TempFolder.hpp"
#include "state/ReportStore.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;

LevelReport CleanDrive() {
    LevelReport report;
    report.level = 0;
    report.completed = true;
    report.timeUsed = 7.0f;
    report.timeLimit = 60.0f;
    report.livesLeft = 5;
    report.reason = "Level complete";
    report.rows.push_back({true, "Reached the finish"});
    return report;
}

// A damaged store is a failure, not "no reports yet", and is left as it was.
TEST(DrivingReportsTest, SaysWhatTheDataDirectoryHolds) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> prepare;
        ExitCode code;
        std::string firstLine;  // with FILE for the store's path
    };
    const Case cases[] = {
        {"no store", [](const fs::path&) {}, ExitCode::Ok,
         "no driving reports yet: no level has been driven to its end in DIR"},
        {"damaged store", [](const fs::path& file) { std::ofstream(file) << "not a database at all"; },
         ExitCode::Failed, "no driving reports: cannot read FILE: file is not a database"},
        {"a kept report", [](const fs::path& file) { ASSERT_TRUE(ReportStore(file).Offer(CleanDrive())); },
         ExitCode::Ok, CleanDrive().Line()},
    };
    Log::SetConsole(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder data;
        const fs::path file = data.Path() / ReportStore::kFileName;
        c.prepare(file);
        const bool existed = fs::exists(file);
        const std::uintmax_t size = existed ? fs::file_size(file) : 0;

        std::ostringstream out;
        EXPECT_EQ(PrintDrivingReports(data.Path(), out), c.code);
        std::string expected = c.firstLine;
        if (const auto at = expected.find("FILE"); at != std::string::npos)
            expected.replace(at, 4, ShownPath(file));
        if (const auto at = expected.find("DIR"); at != std::string::npos)
            expected.replace(at, 3, ShownPath(data.Path()));
        EXPECT_EQ(out.str().substr(0, out.str().find('\n')), expected);
        EXPECT_EQ(fs::exists(file), existed);
        if (existed) {
            EXPECT_EQ(fs::file_size(file), size);
        }
    }
    Log::SetConsole(true);
}

}  // namespace
}  // namespace rr
