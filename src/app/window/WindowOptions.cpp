/*
 * Turns the `--window` text into a size in two stages: shape first, then range. The text is split
 * at the first 'x' and each side read as a whole number, so a malformed text and a side out of
 * bounds get different messages.
 */
#include "app/window/WindowOptions.hpp"

#include <charconv>
#include <string>

namespace rr::window {
namespace {

std::optional<int> Side(std::string_view digits) {
    int value = 0;
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it cannot use, so a leftover tail fails here:
    // "1280x720x2" hands "720x2" to the height and is refused.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

Result<ScreenSize> ParseWindowSize(std::string_view text) {
    const std::string shown = "\"" + std::string(text) + "\"";
    const auto x = text.find('x');
    const auto width = x == std::string_view::npos ? std::nullopt : Side(text.substr(0, x));
    // Without an 'x', npos + 1 would wrap to 0 and read the whole text as a height, hence the test
    // first.
    const auto height = x == std::string_view::npos ? std::nullopt : Side(text.substr(x + 1));
    if (!width || !height) return Fail("--window " + shown + ": expected WIDTHxHEIGHT in pixels, such as 1280x720");
    const auto inRange = [](int side) { return side >= WindowOptions::kMinSide && side <= WindowOptions::kMaxSide; };
    if (!inRange(*width) || !inRange(*height))
        return Fail("--window " + shown + ": each side must be from " + std::to_string(WindowOptions::kMinSide) +
                    " to " + std::to_string(WindowOptions::kMaxSide) + " pixels");
    return ScreenSize{*width, *height};
}

}  // namespace rr::window
