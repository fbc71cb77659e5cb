/*
 * Prints the stored reports in the order ReportStore::Read returns them, one Line() each. A
 * missing file and an empty store both count as success with a line saying so, while a failed
 * lookup or read ends in Failed.
 */
#include "app/DrivingReports.hpp"

#include <system_error>

#include "platform/engine/base/ShownPath.hpp"
#include "state/ReportStore.hpp"

namespace rr {

ExitCode PrintDrivingReports(const std::filesystem::path& dataDir, std::ostream& out) {
    const std::filesystem::path file = dataDir / ReportStore::kFileName;
    std::error_code error;
    // This overload does not throw: it returns false both for an absent file and for a lookup that
    // failed, and `error` tells the two apart.
    if (!std::filesystem::exists(file, error)) {
        if (error) {
            out << "no driving reports: cannot look for " << ShownPath(file) << ": " << error.message()
                << '\n';
            return ExitCode::Failed;
        }
        out << "no driving reports yet: no level has been driven to its end in " << ShownPath(dataDir)
            << '\n';
        return ExitCode::Ok;
    }
    const Result<std::vector<LevelReport>> reports = ReportStore::Read(file);
    if (!reports) {
        out << "no driving reports: " << reports.Error() << '\n';
        return ExitCode::Failed;
    }
    if (reports->empty()) out << "no driving reports yet in " << ShownPath(file) << '\n';
    for (const LevelReport& report : *reports) out << report.Line() << '\n';
    return ExitCode::Ok;
}

}  // namespace rr
