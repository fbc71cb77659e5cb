#pragma once
// How `roadrules play` opens its window.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

#include "app/window/StandInPlayer.hpp"
#include "platform/engine/base/Result.hpp"
#include "platform/engine/ui/UiLayout.hpp"

namespace rr::window {

struct WindowOptions {
    static constexpr ScreenSize kDefaultSize{1280, 720};
    static constexpr int kMinSide = 160;
    static constexpr int kMaxSide = 16384;

    ScreenSize size = kDefaultSize;
    bool fullscreen = false;
    /// Frames per second at most; unset: as fast as the display refreshes (vsync).
    std::optional<double> fpsCap;
    /// The frame-time graph, the frame rate in the title, and a line when the first frame is shown.
    bool showFps = false;
    /// SDL's software renderer even where the machine has an accelerated one.
    bool software = false;
    /// Where a line a frame goes for measuring (FrameLog.hpp); empty: nowhere.
    std::filesystem::path frameLog;
    /// Who plays until the player takes over (`play --autopilot`); empty: the player from the start.
    StandInFactory standIn;
    /// When the process started, for the first frame's line.
    std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
};

/// "1280x720" into a size; a failure says what a valid size looks like.
Result<ScreenSize> ParseWindowSize(std::string_view text);

}  // namespace rr::window
