/*
 * Reads the argument list once from left to right into a PageArguments, and the first argument
 * that does not fit ends the reading with a failure. The word "play" splits the list: the data
 * folder is accepted only before it, the window and demo options only after it. What depends on
 * the whole list is checked once the loop is done.
 */
#include "app/window/PageArguments.hpp"

#include <charconv>

#include "app/window/WindowOptions.hpp"

namespace rr::window {
namespace {

// The whole text must be a number that fits an int: "12x" stops short of the end, and a number too
// large for int sets the error, so both give nullopt.
std::optional<int> WholeNumber(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

Result<PageArguments> ParsePageArguments(std::span<const std::string_view> arguments) {
    PageArguments parsed;
    bool playing = false;
    bool levelGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The options that take a value take the next argument.
        const auto value = [&]() -> std::optional<std::string_view> {
            // Moving `i` on keeps the loop from reading the value as an argument of its own.
            // Whatever follows is taken: in "--data-dir play" the folder is "play", and the list
            // then fails for want of "play".
            if (i + 1 >= arguments.size()) return std::nullopt;
            return arguments[++i];
        };
        if (argument == "play" && !playing) {
            playing = true;
        } else if (argument == "--data-dir" && !playing) {
            const auto dir = value();
            if (!dir || dir->empty()) return Fail("--data-dir: expected the folder of the saves after it");
            parsed.dataDir = std::string(*dir);
        } else if (argument == "--window" && playing) {
            const auto size = value();
            if (!size) return Fail("--window: expected WIDTHxHEIGHT after it, such as 1280x720");
            Result<ScreenSize> window = ParseWindowSize(*size);
            if (!window) return Fail(window.Error());
            parsed.window = *window;
        } else if (argument == "--software" && playing) {
            parsed.software = true;
        } else if (argument == "--autopilot" && playing) {
            parsed.autopilot = true;
        } else if (argument == "--level" && playing) {
            const auto number = value();
            const auto level = number ? WholeNumber(*number) : std::nullopt;
            if (!level || *level < 1 || *level > PageArguments::kHighestDemoLevel)
                return Fail("--level \"" + std::string(number.value_or("")) +
                            "\": expected a level number from 1 to " +
                            std::to_string(PageArguments::kHighestDemoLevel));
            parsed.demoLevel = *level;
            levelGiven = true;
        } else {
            return Fail("\"" + std::string(argument) +
                        "\": not an argument of the page's game (expected --data-dir DIR " +
                        "play [--window WxH] [--software] [--autopilot [--level N]])");
        }
    }
    if (!playing) return Fail("\"play\" is missing: the page's game only plays");
    // Checked last because --autopilot may come after --level; the flag tells a given "--level 1"
    // from the default 1.
    if (levelGiven && !parsed.autopilot)
        return Fail("--level: only with --autopilot (the level the demo drives first)");
    return parsed;
}

}  // namespace rr::window
