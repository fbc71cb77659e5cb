#pragma once
// What the web page passes its game: `--data-dir DIR play [--window WxH] [--software]
// [--autopilot [--level N]]`, the command line's `play` and no more. Read here by hand rather than
// by the command line's parser, which would be the largest part of the page's script it serves.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/base/Result.hpp"
#include "platform/engine/base/ScreenSize.hpp"

namespace rr::window {

struct PageArguments {
    /// The highest level number the demo takes, as the command line's.
    static constexpr int kHighestDemoLevel = 1000;

    std::string dataDir = "/saves";
    /// The canvas's size in CSS pixels; unset: the window's default.
    std::optional<ScreenSize> window;
    bool software = false;   ///< SDL's software renderer instead of WebGL
    bool autopilot = false;  ///< a demo: the autopilot drives the levels
    int demoLevel = 1;       ///< the level the demo drives first (1 is the first)
};

/// The page's arguments (without the program's name); a failure names the argument that was wrong
/// and what it should have been.
Result<PageArguments> ParsePageArguments(std::span<const std::string_view> arguments);

}  // namespace rr::window
