#pragma once
// `roadrules report`: every level's best driving report, one line a level, read from the data
// directory's reports.db without changing it.

#include <filesystem>
#include <ostream>

namespace rr {

/// Prints the reports; 0, or 1 after a line saying why the store could not be read.
int PrintDrivingReports(const std::filesystem::path& dataDir, std::ostream& out);

}  // namespace rr
