#include "app/DrivingReports.hpp"

#include <system_error>

#include "platform/engine/base/ShownPath.hpp"
#include "state/ReportStore.hpp"

namespace rr {

int PrintDrivingReports(const std::filesystem::path& dataDir, std::ostream& out) {
    const std::filesystem::path file = dataDir / ReportStore::kFileName;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        out << "no driving reports yet: no level has been driven to its end in " << ShownPath(dataDir)
            << '\n';
        return error ? 1 : 0;
    }
    const ReportStore store(file, /*readOnly=*/true);
    const std::vector<LevelReport> reports = store.All();
    if (reports.empty()) out << "no driving reports yet in " << ShownPath(file) << '\n';
    for (const LevelReport& report : reports) out << report.Line() << '\n';
    return 0;
}

}  // namespace rr
