/*
 * Computes the pixel rectangles of a full-screen ad's close control and of a banner in its slot,
 * from the screen size alone or with the banner's size and the screen's width in dp.
 */
#include "platform/input/AdScreenLayout.hpp"

#include <algorithm>

namespace rr {
namespace {

constexpr float kCloseShare = 0.1f;

}  // namespace

ScreenRect FullScreenAdCloseRect(ScreenSize screen) {
    // Taking the shorter side keeps the square the same in both orientations: on 1920×1080 the
    // side is 108 and x is 1812.
    const float side = kCloseShare * static_cast<float>(std::min(screen.width, screen.height));
    return {static_cast<float>(screen.width) - side, 0.0f, side, side};
}

ScreenRect BannerScreenRect(AdSize size, AdPosition position, ScreenSize screen, int screenWidthDp) {
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // A 320×50 banner on a 1080×1920 screen 360 dp wide has 3 pixels per dp, so it is 960×150 and
    // at Bottom starts at (60, 1770). A width of 0 dp or less counts one pixel per dp.
    const float pixelsPerDp = screenWidthDp > 0 ? w / static_cast<float>(screenWidthDp) : 1.0f;
    const float width = std::min(static_cast<float>(size.Width()) * pixelsPerDp, w);
    const float height = std::min(static_cast<float>(size.Height()) * pixelsPerDp, h);
    const float left = 0.0f, centreX = (w - width) * 0.5f, right = w - width;
    const float top = 0.0f, centreY = (h - height) * 0.5f, bottom = h - height;
    switch (position) {
        case AdPosition::Top:
            return {centreX, top, width, height};
        case AdPosition::Bottom:
            return {centreX, bottom, width, height};
        case AdPosition::TopLeft:
            return {left, top, width, height};
        case AdPosition::TopRight:
            return {right, top, width, height};
        case AdPosition::BottomLeft:
            return {left, bottom, width, height};
        case AdPosition::BottomRight:
            return {right, bottom, width, height};
        case AdPosition::Center:
            return {centreX, centreY, width, height};
    }
    return {centreX, centreY, width, height};
}

}  // namespace rr
