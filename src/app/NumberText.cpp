/*
 * Reads typed numbers within given bounds and writes bounds back as text for the error messages.
 * The from_chars family stops at the first character it cannot use and still reports success, so
 * "12abc" would read as 12; each parser therefore also requires the end pointer to reach the end
 * of the text.
 */
#include "app/NumberText.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/engine/base/DecimalText.hpp"

namespace rr {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// [-+]digits[.digits][(e|E)[-+]digits], at least one digit before or after the point.
bool IsDecimal(std::string_view text) {
    std::size_t i = 0;
    // Moves the shared position past a run of digits and returns how many there were, possibly 0.
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // "5." and ".5" both count one digit and pass; "." counts none and fails.
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (digits() == 0) return false;
    }
    // Leftover text fails: "0x10" stops at the "x" with i at 1 of 4.
    return i == text.size();
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

// The size limit is tested before the cast, which keeps the value well within long long;
// infinities and NaN fail that test and go to ShortestDecimal.
std::string ShortDecimal(double value) {
    // Whole bounds read best in full ("1000000", not "1e+06") as long as that stays short.
    if (std::fabs(value) < 1e16 && value == std::floor(value))
        return std::to_string(static_cast<long long>(value));
    return ShortestDecimal(value);
}

Result<double> ParseDecimal(std::string_view text, double min, double max) {
    // Passing this check also proves the text is not empty, which text.front() below relies on.
    if (!IsDecimal(text)) return Fail("must be a number, got " + Quoted(text));
    // from_chars takes no leading "+".
    const std::string_view digits = text.front() == '+' ? text.substr(1) : text;
    double value = 0;
    const auto [end, error] = ReadDecimal(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value) ||
        value < min || value > max)
        return Fail("must be from " + ShortDecimal(min) + " to " + ShortDecimal(max) + ", got " +
                    Quoted(text));
    return value;
}

Result<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t min, std::int64_t max) {
    const std::string bounds = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    std::int64_t value = 0;
    // Refuses empty text and a lone "-". Something like "-x" gets through here and fails in
    // from_chars instead.
    const bool digitsOnly =
        !text.empty() && (IsDigit(text.front()) || (text.front() == '-' && text.size() > 1));
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!digitsOnly || error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return Fail("must be " + bounds + ", got " + Quoted(text));
    return value;
}

Result<std::uint64_t> ParseUnsigned(std::string_view text, std::uint64_t max) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The error test matters for overflow: from_chars leaves `value` at 0 for
    // "18446744073709551616", which would otherwise pass as within `max`.
    if (text.empty() || !IsDigit(text.front()) || error != std::errc() || end != text.data() + text.size() ||
        value > max)
        return Fail("must be a whole number from 0 to " + std::to_string(max) + ", got " + Quoted(text));
    return value;
}

}  // namespace rr
