#pragma once
// `roadrules report`: every level's best driving report, one line a level, read from the data
// directory's reports.db without changing it.

#include <filesystem>
#include <ostream>

#include "platform/engine/base/ExitCode.hpp"

namespace rr {

/// Prints the reports to `out`: `Ok`, also when no level has a report yet; `Failed` after a line
/// saying why the store could not be read.
ExitCode PrintDrivingReports(const std::filesystem::path& dataDir, std::ostream& out);

}  // namespace rr
