/*
 * Turns precisions into names and back, with parsing done by comparing against the names
 * PrecisionName gives, so each name is spelled in one place.
 */
#include "platform/adsdk/AdValue.hpp"

namespace rr {
namespace {

// A new enumerator has to be added here as well as to the switch, or ParsePrecision cannot find
// it.
constexpr AdValue::Precision kAllPrecisions[] = {AdValue::Precision::Unknown, AdValue::Precision::Estimated,
                                                 AdValue::Precision::PublisherProvided,
                                                 AdValue::Precision::Precise};

}  // namespace

std::string_view PrecisionName(AdValue::Precision precision) {
    switch (precision) {
        case AdValue::Precision::Unknown:
            return "Unknown";
        case AdValue::Precision::Estimated:
            return "Estimated";
        case AdValue::Precision::PublisherProvided:
            return "PublisherProvided";
        case AdValue::Precision::Precise:
            return "Precise";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

// The match is exact, case included: "precise" gives nullopt.
std::optional<AdValue::Precision> ParsePrecision(std::string_view name) {
    for (const AdValue::Precision precision : kAllPrecisions)
        if (PrecisionName(precision) == name) return precision;
    return std::nullopt;
}

}  // namespace rr
