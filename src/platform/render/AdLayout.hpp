#pragma once
// Where the ad SDK's views sit on the screen. Sizes of ads are density-independent pixels (dp);
// the screen is taken to have 160 dpi at 720 pixels of height (one pixel a dp), scaled by its
// height, as a phone held landscape. Banners sit in their slots (Top: centred on the top edge,
// TopLeft: the top left corner, ...); a full-screen ad covers the screen with its close control
// in the top right corner.

#include <optional>

#include "platform/adsdk/AdScreen.hpp"
#include "platform/engine/UiLayout.hpp"

namespace rr {
class Engine;
}

namespace rr::render {

/// The screen height at which one dp is one pixel.
inline constexpr float kOneDpScreenHeight = 720.0f;
/// The close control's side and its distance from the screen's edges, dp.
inline constexpr float kCloseSideDp = 48.0f;
inline constexpr float kCloseMarginDp = 16.0f;

/// Pixels per dp on `screen`.
float PixelsPerDp(ScreenSize screen);
/// The rectangle of a banner on display.
ScreenRect BannerRect(const AdScreen::Banner& banner, ScreenSize screen);
/// The close control of a full-screen ad on `screen`.
ScreenRect CloseControlRect(ScreenSize screen);

/// Where the player closes the ad that covers the screen of `engine` (a full-screen ad or a
/// clicked banner's page), when there is one and it can be closed now. Reads the ad SDK only.
std::optional<ScreenRect> AdCloseRect(Engine& engine, ScreenSize screen);

}  // namespace rr::render
