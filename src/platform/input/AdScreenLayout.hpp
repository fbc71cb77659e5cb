#pragma once
// Where the ad SDK's own views sit on the screen, for sending the player's taps to them: the
// close control of a full-screen ad and the banners in their slots. The SDK draws these above
// the game, as a real SDK draws its own views, so taps on them never reach the scene.
//
// The ad SDK does not say yet where its views are; until it does, these are the places: the
// close control is the top-right square of a tenth of the screen's shorter side, and a banner
// is its size in dp scaled so the screen is the network's screenWidthDp wide, at its position's
// edge or corner.

#include "platform/adsdk/AdPosition.hpp"
#include "platform/adsdk/AdSize.hpp"
#include "platform/engine/UiLayout.hpp"

namespace rr {

/// The close control of the full-screen ad (or of a banner's page) on a screen of `screen` pixels.
ScreenRect FullScreenAdCloseRect(ScreenSize screen);

/// A banner of `size` at `position` on a screen of `screen` pixels that is `screenWidthDp` wide.
ScreenRect BannerScreenRect(AdSize size, AdPosition position, ScreenSize screen, int screenWidthDp);

}  // namespace rr
