#pragma once
// What the real analytics services accept. The simulated SDKs take every event the game sends and
// use these rules to mark those that the real services would drop, so that a developer sees what
// would be lost instead of losing it silently.
//
// Each check fails with why the value would be refused, and passes when it would be taken.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/engine/base/Result.hpp"

namespace rr {

class AnalyticsRules {
public:
    static constexpr std::size_t kMaxNameLength = 40;  ///< characters of an event or parameter name

    /// An app-analytics event or parameter name: 1 to 40 letters, digits or underscores, starting
    /// with a letter, and not one of the service's reserved prefixes. `what` names the value in the
    /// reason ("event name", "parameter name").
    static Status CheckName(std::string_view what, std::string_view name);
    /// The ad-analytics SDK's ad-network name: lower case.
    static Status CheckAdSdkName(std::string_view sdkName);
    /// A business event's currency: an ISO 4217 code, three upper-case letters.
    static Status CheckCurrency(std::string_view currency);

    /// Joins `reason` onto `reasons` with "; ".
    static void Add(std::string& reasons, std::string_view reason);
    /// Joins a failed check's reason onto `reasons`; a passed check adds nothing.
    static void Add(std::string& reasons, const Status& check);
};

}  // namespace rr
