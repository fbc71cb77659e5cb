#pragma once
// What one impression of an ad earned, as its paid event reports it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rr {

struct AdValue {
    /// How sure the network is of the value.
    enum class Precision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };

    /// Micro-units of the currency (1000000 is one unit); all 64 bits are used.
    std::int64_t value = 0;
    /// ISO 4217 code, "USD".
    std::string currencyCode;
    Precision precision = Precision::Unknown;

    bool operator==(const AdValue&) const = default;
};

/// "Unknown", "Estimated", "PublisherProvided" or "Precise".
std::string_view PrecisionName(AdValue::Precision precision);
std::optional<AdValue::Precision> ParsePrecision(std::string_view name);

}  // namespace rr
