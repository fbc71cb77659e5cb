/*
 * Checks names, ad-network names and currencies byte by byte and joins the reasons found. A check
 * returns at its first problem, so one value gives at most one reason; an event gathers several
 * through Add, where an empty result changes nothing.
 */
#include "platform/analyticssdk/AnalyticsRules.hpp"

#include <algorithm>

namespace rr {
namespace {

// Plain ASCII tests: the services judge bytes, whatever the locale of the machine running the game.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

// Names the app-analytics service keeps for its own events and parameters.
constexpr std::string_view kReservedPrefixes[] = {"firebase_", "google_", "ga_"};

}  // namespace

std::string AnalyticsRules::NameProblem(std::string_view what, std::string_view name) {
    const std::string subject(what);
    if (name.empty()) return subject + " is empty";
    // The size is in bytes: 40 pass, 41 do not.
    if (name.size() > kMaxNameLength)
        return subject + " is longer than " + std::to_string(kMaxNameLength) + " characters";
    // Must follow the empty test, since front() on an empty view is undefined.
    if (!IsLetter(name.front())) return subject + " does not start with a letter";
    const bool plain =
        std::all_of(name.begin(), name.end(), [](char c) { return IsLetter(c) || IsDigit(c) || c == '_'; });
    if (!plain) return subject + " has characters other than letters, digits and underscores";
    // Case counts: "ga_level" is refused, while "GA_level" and "game" pass.
    for (const std::string_view prefix : kReservedPrefixes)
        if (name.starts_with(prefix))
            return subject + " starts with the reserved prefix \"" + std::string(prefix) + "\"";
    return {};
}

std::string AnalyticsRules::AdSdkNameProblem(std::string_view sdkName) {
    if (sdkName.empty()) return "ad SDK name is empty";
    // Only A to Z is refused; digits, spaces and punctuation pass.
    if (std::any_of(sdkName.begin(), sdkName.end(), IsUpper)) return "ad SDK name is not lower case";
    return {};
}

std::string AnalyticsRules::CurrencyProblem(std::string_view currency) {
    // Tests the shape alone, with no list of codes: "ABC" passes, "usd" and "US" do not.
    if (currency.size() != 3 || !std::all_of(currency.begin(), currency.end(), IsUpper))
        return "currency is not a three-letter upper-case code";
    return {};
}

void AnalyticsRules::Add(std::string& reasons, std::string_view reason) {
    if (reason.empty()) return;
    // Adding "a", "" and "b" in turn gives "a; b".
    if (!reasons.empty()) reasons += "; ";
    reasons += reason;
}

}  // namespace rr
