#pragma once
// `roadrules analytics`: what the local analytics store holds, as a developer wants to see it:
// screen visits, ad events, revenue by format and currency, and every event the real services
// would drop, with the reason.

#include <filesystem>
#include <ostream>

#include "platform/engine/base/ExitCode.hpp"

namespace rr {

/// Prints the summary of `dataDir`'s analytics.db to `out`. Returns `Ok` when the store was read
/// (even if it holds nothing), `Failed` when it is missing or cannot be read, with the reason on
/// `out`. Never creates the store or changes what it holds.
ExitCode PrintAnalyticsSummary(const std::filesystem::path& dataDir, std::ostream& out);

}  // namespace rr
