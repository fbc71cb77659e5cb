/*
 * Gives event kinds their words and writes an event as one line of text. DescribeEvent chooses the
 * fields by kind and quotes free text, so a space or quote inside a value cannot be taken for the
 * gap between two values.
 */
#include "platform/analyticssdk/AnalyticsEvent.hpp"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

namespace rr {
namespace {

// JSON's quoting shows any byte a name may hold (quotes, control characters) unambiguously.
std::string Quoted(std::string_view text) {
    // The replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would
    // throw.
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A bare word when it is one, as a script writes a currency code; quoted otherwise.
std::string Word(std::string_view text) {
    const bool bare = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        // The cast is needed because isalnum is undefined for negative char values.
        return std::isalnum(static_cast<unsigned char>(c)) != 0;
    });
    return bare ? std::string(text) : Quoted(text);
}

}  // namespace

std::string_view AnalyticsEventKindName(AnalyticsEventKind kind) {
    switch (kind) {
        case AnalyticsEventKind::First:
            return "first";
        case AnalyticsEventKind::Ad:
            return "ad";
        case AnalyticsEventKind::Business:
            return "business";
    }
    return "first";
}

std::optional<AnalyticsEventKind> ParseAnalyticsEventKind(std::string_view name) {
    for (const auto kind : {AnalyticsEventKind::First, AnalyticsEventKind::Ad, AnalyticsEventKind::Business})
        if (AnalyticsEventKindName(kind) == name) return kind;
    return std::nullopt;
}

// Leaves out cartType, dropReason and realTime, so events that differ only there give the same
// line.
std::string DescribeEvent(const AnalyticsEvent& event) {
    switch (event.kind) {
        case AnalyticsEventKind::First: {
            std::string text = "first " + Quoted(event.name);
            if (event.hasParameter)
                text += " " + Quoted(event.parameterName) + " " + Quoted(event.parameterValue);
            return text;
        }
        case AnalyticsEventKind::Ad:
            return "ad " + std::string(AdActionName(event.action)) + " " +
                   std::string(AdTypeName(event.adType)) + " " + Quoted(event.sdkName) + " " +
                   Quoted(event.placement);
        case AnalyticsEventKind::Business:
            // An empty currency is written as "" and not as a gap, so the amount stays the third
            // word.
            return "business " + Word(event.currency) + " " + std::to_string(event.amount) + " " +
                   Quoted(event.itemType) + " " + Quoted(event.itemId);
    }
    return {};
}

}  // namespace rr
