#pragma once
// Floating-point numbers to and from decimal text, as std::to_chars and std::from_chars give them,
// also where the standard library has neither for floats (the web build's libc++ 13): there
// strtod/strtof read a copy (the game keeps the "C" locale, so the point is '.') and the fewest
// digits that read back as the same value are found by trying.

#include <charconv>
#include <string>

namespace rr {

/// `value` in its shortest decimal text that reads back as the same double: 10, 2.5, 1e+20.
std::string ShortestDecimal(double value);

/// The number at the start of [first, last), as std::from_chars reads it.
std::from_chars_result ReadDecimal(const char* first, const char* last, double& value);
std::from_chars_result ReadDecimal(const char* first, const char* last, float& value);

}  // namespace rr
