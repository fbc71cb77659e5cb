#pragma once
// Where the ad SDK's own views sit on the screen, in one place for drawing them and for sending
// the player's taps to them, so a tap lands on what the player sees. Sizes of ads are
// density-independent pixels (dp); the screen is the network's screenWidthDp wide (the width
// full-width banners take), so a dp is screen width / screenWidthDp pixels. Banners sit in their
// slots (Top: centred on the top edge, TopLeft: the top left corner, ...), never larger than the
// screen; a full-screen ad covers the screen with its close control in the top right corner.

#include <optional>

#include "platform/adsdk/AdPosition.hpp"
#include "platform/adsdk/AdSize.hpp"
#include "platform/engine/ui/UiLayout.hpp"

namespace rr {

class Engine;

/// The close control's side and its distance from the screen's edges, dp.
inline constexpr float kCloseSideDp = 48.0f;
inline constexpr float kCloseMarginDp = 16.0f;

/// Pixels per dp on `screen` for a screen `screenWidthDp` wide (1 when that is not positive).
float PixelsPerDp(ScreenSize screen, int screenWidthDp);
/// A banner of `size` at `position`.
ScreenRect BannerRect(AdSize size, AdPosition position, ScreenSize screen, int screenWidthDp);
/// The close control of a full-screen ad (or of a clicked banner's page).
ScreenRect CloseControlRect(ScreenSize screen, int screenWidthDp);
/// The width over the height of the network's full-screen test creative.
inline constexpr float kFullScreenCreativeAspect = 16.0f / 9.0f;
/// Where a full-screen ad's creative shows: as large as fits on `screen` at its own aspect,
/// centred, on the ad's dark backdrop that covers the rest (a tap there is on the ad too).
ScreenRect FullScreenCreativeRect(ScreenSize screen);

/// The ask a rewarded ad shows before an early close loses its reward (AdScreen::closeAsk): a
/// panel in the middle of the screen, kAskWidthDp by kAskHeightDp (smaller where the screen is),
/// with its two answers side by side along its bottom.
struct CloseAskLayout {
    ScreenRect panel;
    ScreenRect closeAd;       ///< closes the ad; the reward is lost
    ScreenRect keepWatching;  ///< back to the ad
};
inline constexpr float kAskWidthDp = 360.0f;
inline constexpr float kAskHeightDp = 180.0f;
CloseAskLayout CloseAskRects(ScreenSize screen, int screenWidthDp);

/// Where the player closes what covers the screen of `engine` (a full-screen ad or a clicked
/// banner's page), when there is one and it can be closed now. Finds the ad network, never makes it.
std::optional<ScreenRect> AdCloseRect(Engine& engine, ScreenSize screen);

}  // namespace rr
