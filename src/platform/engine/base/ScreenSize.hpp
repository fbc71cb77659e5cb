#pragma once
// The size of what the game draws on, shared by the frame, the UI layout and the window.

namespace rr {

/// A window's drawable size in pixels.
struct ScreenSize {
    int width = 1920;
    int height = 1080;
    constexpr bool operator==(const ScreenSize&) const = default;
};

}  // namespace rr
