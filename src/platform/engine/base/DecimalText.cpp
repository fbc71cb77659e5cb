/*
 * Converts through <charconv> where the library's feature macro reports floating-point support,
 * and otherwise through snprintf and the strtod family.
 */
#include "platform/engine/base/DecimalText.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <version>

namespace rr {

#if __cpp_lib_to_chars >= 201611L

std::string ShortestDecimal(double value) {
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? std::string(text.data(), end) : std::to_string(value);
}

std::from_chars_result ReadDecimal(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

std::from_chars_result ReadDecimal(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}

#else

std::string ShortestDecimal(double value) {
    std::array<char, 32> text{};
    // Precision rises until the text reads back equal: 0.1 stops at one digit and 0.25 at two.
    // Seventeen significant digits are enough for any finite double.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text.data(), text.size(), "%.*g", digits, value);
        if (std::strtod(text.data(), nullptr) == value) break;
    }
    return text.data();
}

namespace {

template <class T, class Read>
std::from_chars_result ReadCopy(const char* first, const char* last, T& value, Read read) {
    // strtod needs a terminating NUL, which [first, last) need not have. At most 63 bytes go into
    // the zeroed array, so one always remains; characters beyond that are not read.
    std::array<char, 64> copy{};
    const std::size_t length = std::min(static_cast<std::size_t>(last - first), copy.size() - 1);
    std::memcpy(copy.data(), first, length);
    // from_chars reads no leading space, which strtod would skip.
    if (length == 0 || copy[0] == ' ' || copy[0] == '\t' || copy[0] == '\n') return {first, std::errc::invalid_argument};
    char* stop = nullptr;
    const T read_ = read(copy.data(), &stop);
    // Nothing was converted, so value keeps what the caller had in it.
    if (stop == copy.data()) return {first, std::errc::invalid_argument};
    value = read_;
    // Carries the stop position back to the caller's text: for "2.5,7" strtod stops 3 characters
    // into the copy, so the result points at first + 3, the comma.
    return {first + (stop - copy.data()), std::errc{}};
}

}  // namespace

std::from_chars_result ReadDecimal(const char* first, const char* last, double& value) {
    return ReadCopy(first, last, value, [](const char* text, char** stop) { return std::strtod(text, stop); });
}

std::from_chars_result ReadDecimal(const char* first, const char* last, float& value) {
    return ReadCopy(first, last, value, [](const char* text, char** stop) { return std::strtof(text, stop); });
}

#endif

}  // namespace rr
