#pragma once
// What the real analytics services accept. The simulated SDKs take every event the game sends and
// use these rules to mark those that the real services would drop, so that a developer sees what
// would be lost instead of losing it silently.
//
// Each check returns why the value would be refused, or an empty string when it would be taken.

#include <cstddef>
#include <string>
#include <string_view>

namespace rr {

class AnalyticsRules {
public:
    static constexpr std::size_t kMaxNameLength = 40;  ///< characters of an event or parameter name

    /// An app-analytics event or parameter name: 1 to 40 letters, digits or underscores, starting
    /// with a letter, and not one of the service's reserved prefixes. `what` names the value in the
    /// reason ("event name", "parameter name").
    static std::string NameProblem(std::string_view what, std::string_view name);
    /// The ad-analytics SDK's ad-network name: lower case.
    static std::string AdSdkNameProblem(std::string_view sdkName);
    /// A business event's currency: an ISO 4217 code, three upper-case letters.
    static std::string CurrencyProblem(std::string_view currency);

    /// Joins `reason` onto `reasons` with "; ", skipping empty ones.
    static void Add(std::string& reasons, std::string_view reason);
};

}  // namespace rr
