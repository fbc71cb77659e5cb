#pragma once
// Numbers as a person types them on the command line and in play scripts: decimal only ("60",
// "-2.5", "1e-3"), never hex, "inf" or "nan", and within the bounds the caller gives. An error
// quotes the text and states the bounds as a person would write them ("must be from 1 to 10000,
// got \"0\"", "must be a number, got \"0x10\"").

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/base/Result.hpp"

namespace rr {

/// A finite decimal number from `min` to `max`.
Result<double> ParseDecimal(std::string_view text, double min, double max);
/// A whole decimal number from `min` to `max`: digits only, with "-" before a negative one.
Result<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t min, std::int64_t max);
/// The same for the whole range of unsigned 64-bit numbers (seeds).
Result<std::uint64_t> ParseUnsigned(std::string_view text, std::uint64_t max);

/// `value` as a bound reads best: whole numbers in full ("1000000"), others in their shortest
/// form that reads back the same ("0.5", "1.7976931348623157e+308").
std::string ShortDecimal(double value);

}  // namespace rr
