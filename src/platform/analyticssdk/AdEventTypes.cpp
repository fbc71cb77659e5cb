/*
 * Turns ad actions and ad types into their words and back. The parsers have no word table of their
 * own: they run the name functions over the arrays below, so the two directions cannot disagree.
 */
#include "platform/analyticssdk/AdEventTypes.hpp"

namespace rr {
namespace {

// An enumerator missing here would still get its name but could not be parsed, so the store would
// refuse the rows that hold it.
constexpr AdAction kActions[] = {AdAction::Show,       AdAction::RewardReceived, AdAction::Clicked,
                                 AdAction::FailedShow, AdAction::Request,        AdAction::Loaded};
constexpr AdType kTypes[] = {AdType::Banner, AdType::Interstitial, AdType::RewardedVideo, AdType::AppOpen};

}  // namespace

std::string_view AdActionName(AdAction action) {
    switch (action) {
        case AdAction::Show:
            return "Show";
        case AdAction::RewardReceived:
            return "RewardReceived";
        case AdAction::Clicked:
            return "Clicked";
        case AdAction::FailedShow:
            return "FailedShow";
        case AdAction::Request:
            return "Request";
        case AdAction::Loaded:
            return "Loaded";
    }
    // Reached only by a value outside the enumeration, since every enumerator returns above.
    return "Show";
}

std::string_view AdTypeName(AdType type) {
    switch (type) {
        case AdType::Banner:
            return "Banner";
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::RewardedVideo:
            return "RewardedVideo";
        case AdType::AppOpen:
            return "AppOpen";
    }
    return "Banner";
}

// Compares the whole word, case included: "Show" gives AdAction::Show, "show" gives nothing.
std::optional<AdAction> ParseAdAction(std::string_view name) {
    for (const AdAction action : kActions)
        if (AdActionName(action) == name) return action;
    return std::nullopt;
}

std::optional<AdType> ParseAdType(std::string_view name) {
    for (const AdType type : kTypes)
        if (AdTypeName(type) == name) return type;
    return std::nullopt;
}

}  // namespace rr
