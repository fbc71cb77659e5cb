/*
 * Judges event names, ad SDK names and currencies by their bytes, and turns a refusal into a
 * sentence fit for a developer to read. Each check stops at its first broken rule, so one value
 * gives at most one reason. Callers gather the reasons of several checks into one string through
 * Add.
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

// The empty test must come before name.front(), which needs a character. The limit is inclusive:
// 40 characters pass, 41 fail.
Status AnalyticsRules::CheckName(std::string_view what, std::string_view name) {
    const std::string subject(what);
    if (name.empty()) return Fail(subject + " is empty");
    if (name.size() > kMaxNameLength)
        return Fail(subject + " is longer than " + std::to_string(kMaxNameLength) + " characters");
    if (!IsLetter(name.front())) return Fail(subject + " does not start with a letter");
    const bool plain =
        std::all_of(name.begin(), name.end(), [](char c) { return IsLetter(c) || IsDigit(c) || c == '_'; });
    if (!plain) return Fail(subject + " has characters other than letters, digits and underscores");
    // The match is case-sensitive and includes the underscore: "ga_start" is refused, while "game"
    // and "GA_start" pass.
    for (const std::string_view prefix : kReservedPrefixes)
        if (name.starts_with(prefix))
            return Fail(subject + " starts with the reserved prefix \"" + std::string(prefix) + "\"");
    return {};
}

Status AnalyticsRules::CheckAdSdkName(std::string_view sdkName) {
    if (sdkName.empty()) return Fail("ad SDK name is empty");
    // Only A to Z is refused, so digits and punctuation pass: "ad_net2" is accepted, "AdNet" is
    // not.
    if (std::any_of(sdkName.begin(), sdkName.end(), IsUpper)) return Fail("ad SDK name is not lower case");
    return {};
}

Status AnalyticsRules::CheckCurrency(std::string_view currency) {
    if (currency.size() != 3 || !std::all_of(currency.begin(), currency.end(), IsUpper))
        return Fail("currency is not a three-letter upper-case code");
    return {};
}

void AnalyticsRules::Add(std::string& reasons, std::string_view reason) {
    // The separator goes in only between reasons, so an empty string stays the sign of an event
    // without any.
    if (!reasons.empty()) reasons += "; ";
    reasons += reason;
}

void AnalyticsRules::Add(std::string& reasons, const Status& check) {
    if (!check) Add(reasons, check.Error());
}

}  // namespace rr
