/*
 * Checks which analytics events the game has sent since the script's mark, and sets the answer of
 * the dependency check. An expectation line is parsed into a kind and a predicate, the service's
 * events since the mark are filtered with them, and the wanted outcome decides whether the matches
 * satisfy the line. Failure messages are built from the same events, so they show what was sent
 * instead. The mark command is wrapped so that the service notes its position too, which requires
 * that command to be registered first.
 */
#include "app/play/AnalyticsCommands.hpp"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/analyticssdk/AnalyticsService.hpp"

namespace rr::play {
namespace {

constexpr const char* kEventUsage =
    "expect event|noevent|dropped first \"NAME\" [\"PARAM\" \"VALUE\"] | ad ACTION TYPE \"SDK\" "
    "\"PLACEMENT\" | "
    "business CUR AMOUNT \"ITEMTYPE\" \"ITEMID\"";
// How many events a failed expectation lists.
constexpr std::size_t kShownEvents = 8;

// Throws instead of returning null, so the handlers can use the result directly.
AnalyticsService& Service() {
    AnalyticsService* service = AnalyticsService::Current("play script");
    if (!service) throw ScriptError("no engine is running");
    return *service;
}

std::int32_t AmountArg(const std::string& word) {
    const double v = NumberArg(word, "AMOUNT", std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max());
    // The range is tested again before the cast, because converting a double outside the 32-bit
    // range to an integer is undefined. NaN is caught by the first comparison, since it is unequal
    // even to itself.
    if (v != std::floor(v) || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        throw ScriptError("AMOUNT must be a 32-bit integer, got " + Unquote(word));
    return static_cast<std::int32_t>(v);
}

// Joins the names with a comma and a space for the error messages; an empty list gives an empty
// string.
std::string ListNames(std::initializer_list<std::string_view> names) {
    std::string out;
    for (const std::string_view name : names) out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

/// What an `expect event` line asks for: the kind and a test of the fields it names.
struct EventPattern {
    // Compared before the predicate runs, so the predicate may read the fields of its own kind
    // without testing the kind again.
    AnalyticsEventKind kind;
    // Holds its own copies of the expected values, so it does not depend on the words of the
    // script line staying alive.
    std::function<bool(const AnalyticsEvent&)> matches;
};

// Everything wrong with the line is thrown from here, before any event is looked at. A typo
// therefore stops the script even under noevent, where it would otherwise pass by matching
// nothing.
EventPattern ParsePattern(const Args& a) {
    if (a.empty()) throw ScriptError(std::string("usage: ") + kEventUsage);
    const std::string kind = Unquote(a[0]);
    if (kind == "first") {
        // Three words are refused because a parameter name without its value cannot be compared.
        if (a.size() != 2 && a.size() != 4)
            throw ScriptError("usage: expect event first \"NAME\" [\"PARAM\" \"VALUE\"]");
        const std::string name = Unquote(a[1]);
        if (a.size() == 2)
            return {AnalyticsEventKind::First, [name](const AnalyticsEvent& e) { return e.name == name; }};
        const std::string parameter = Unquote(a[2]), value = Unquote(a[3]);
        // The hasParameter test keeps an event sent without a parameter from matching a line that
        // gives empty strings for both.
        return {AnalyticsEventKind::First, [name, parameter, value](const AnalyticsEvent& e) {
                    return e.name == name && e.hasParameter && e.parameterName == parameter &&
                           e.parameterValue == value;
                }};
    }
    if (kind == "ad") {
        RequireArgs(a, 5, 5, "expect event ad ACTION TYPE \"SDK\" \"PLACEMENT\"");
        const auto action = ParseAdAction(Unquote(a[1]));
        // The names in the message are written out by hand, so a change to the accepted actions
        // needs one here as well. The same goes for the ad types below.
        if (!action)
            throw ScriptError(
                "unknown ad action \"" + Unquote(a[1]) + "\" (one of " +
                ListNames({"Show", "RewardReceived", "Clicked", "FailedShow", "Request", "Loaded"}) + ")");
        const auto type = ParseAdType(Unquote(a[2]));
        if (!type)
            throw ScriptError("unknown ad type \"" + Unquote(a[2]) + "\" (one of " +
                              ListNames({"Banner", "Interstitial", "RewardedVideo", "AppOpen"}) + ")");
        const std::string sdk = Unquote(a[3]), placement = Unquote(a[4]);
        // Action and type are captured as optionals; both were checked above, so dereferencing
        // them in the predicate is valid.
        return {AnalyticsEventKind::Ad, [action, type, sdk, placement](const AnalyticsEvent& e) {
                    return e.action == *action && e.adType == *type && e.sdkName == sdk &&
                           e.placement == placement;
                }};
    }
    if (kind == "business") {
        RequireArgs(a, 5, 5, "expect event business CUR AMOUNT \"ITEMTYPE\" \"ITEMID\"");
        const std::string currency = Unquote(a[1]);
        const std::int32_t amount = AmountArg(a[2]);
        const std::string itemType = Unquote(a[3]), itemId = Unquote(a[4]);
        return {AnalyticsEventKind::Business, [currency, amount, itemType, itemId](const AnalyticsEvent& e) {
                    return e.currency == currency && e.amount == amount && e.itemType == itemType &&
                           e.itemId == itemId;
                }};
    }
    throw ScriptError("unknown event kind \"" + kind + "\" (first, ad or business)");
}

// Joins the words as the script wrote them, quotes included, so the failure message can be
// compared with the script line.
std::string Expected(const Args& a) {
    std::string text;
    for (const std::string& word : a) text += (text.empty() ? "" : " ") + word;
    return text;
}

/// The events of `kind` since the mark, as one line for a failed expectation.
std::string Shown(const std::vector<const AnalyticsEvent*>& events, AnalyticsEventKind kind) {
    std::string text;
    std::size_t shown = 0, total = 0;
    for (const AnalyticsEvent* e : events) {
        if (e->kind != kind) continue;
        ++total;
        // Goes on counting after the limit instead of leaving the loop, because the total is
        // needed for the tail: with 11 events of the kind, 8 are described and the text ends with
        // "and 3 more".
        if (shown == kShownEvents) continue;
        ++shown;
        text += (text.empty() ? "" : ", ") + DescribeEvent(*e);
        if (!e->dropReason.empty()) text += " (would be dropped: " + e->dropReason + ")";
    }
    if (total == 0) return "no " + std::string(AnalyticsEventKindName(kind)) + " events since the mark";
    if (total > shown) text += ", and " + std::to_string(total - shown) + " more";
    return text;
}

// A match that the real service would drop still counts as sent, so it satisfies Sent and breaks
// NotSent. Only Dropped looks at the drop reason.
enum class Want { Sent, NotSent, Dropped };

// Builds the handler for one outcome. The outcome is captured by value, so the three commands
// share this body and differ only in how they judge the matches.
Command ExpectEvent(Want want) {
    return [want](PlayContext& ctx, const Args& a) {
        const EventPattern pattern = ParsePattern(a);
        // The position comes from the context at the time the line runs, so each expectation uses
        // the latest mark.
        const std::vector<const AnalyticsEvent*> events = Service().EventsSince(ctx.LogMark());
        std::vector<const AnalyticsEvent*> found;
        for (const AnalyticsEvent* e : events)
            if (e->kind == pattern.kind && pattern.matches(*e)) found.push_back(e);
        switch (want) {
            case Want::Sent:
                if (found.empty())
                    throw ExpectationFailed("event " + Expected(a), Shown(events, pattern.kind));
                break;
            case Want::NotSent:
                if (!found.empty())
                    throw ExpectationFailed(
                        "no event " + Expected(a),
                        std::to_string(found.size()) + " since the mark: " + DescribeEvent(*found[0]));
                break;
            case Want::Dropped: {
                if (found.empty())
                    throw ExpectationFailed("dropped event " + Expected(a), Shown(events, pattern.kind));
                // One match with a drop reason is enough, even if other matches would be accepted.
                // The failure after the loop is reached only when matches exist and none has a
                // reason.
                for (const AnalyticsEvent* e : found)
                    if (!e->dropReason.empty()) return;
                throw ExpectationFailed("dropped event " + Expected(a), "the real service would accept it");
            }
        }
    };
}

}  // namespace

void AddAnalyticsCommands(PlayCommands& commands) {
    commands.Add("analytics", [](PlayContext&, const Args& a) {
        RequireArgs(a, 2, 2, "analytics deps STATUS");
        if (Unquote(a[0]) != "deps") throw ScriptError("usage: analytics deps STATUS");
        const auto status = ParseDependencyStatus(Unquote(a[1]));
        if (!status)
            throw ScriptError("unknown dependency status \"" + Unquote(a[1]) + "\" (one of " +
                              DependencyStatusNames() + ")");
        Service().SetDependencyAnswer(*status);
    });
    commands.Add("expect event", ExpectEvent(Want::Sent));
    commands.Add("expect noevent", ExpectEvent(Want::NotSent));
    commands.Add("expect dropped", ExpectEvent(Want::Dropped));

    // The mark also notes how many events came before it: the log position alone cannot tell an
    // event sent just before the mark from one sent just after it when no line came between.
    if (const Command* previous = commands.Find("mark")) {
        // The earlier command is copied into the new one, so it does not rely on the table entry
        // the pointer refers to once the same name is added again. It runs first because the
        // context's log position must already be the new mark when it is handed to the service.
        commands.Add("mark", [previous = *previous](PlayContext& ctx, const Args& a) {
            previous(ctx, a);
            // Before the service exists no event precedes the mark, and the log position is exact.
            if (AnalyticsService* service = AnalyticsService::Existing()) service->MarkEvents(ctx.LogMark());
        });
    }
}

}  // namespace rr::play
