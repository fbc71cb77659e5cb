/*
 * Turns ad sizes in dp into pixel rectangles measured from the screen's top left corner. Both
 * rectangle builders scale by one factor taken from the height alone; the screen's width only
 * decides where things are placed. AdCloseRect puts a state check in front: it reads what the
 * network shows and gives the close square only while a full-screen ad can be closed.
 */
#include "platform/render/AdLayout.hpp"

#include "platform/adsdk/AdNetwork.hpp"
#include "platform/engine/Engine.hpp"

namespace rr::render {

float PixelsPerDp(ScreenSize screen) {
    // 1080 pixels of height give 1.5. Without a height the factor is 0, so sizes collapse to
    // nothing instead of turning negative.
    return screen.height > 0 ? static_cast<float>(screen.height) / kOneDpScreenHeight : 0.0f;
}

ScreenRect BannerRect(const AdScreen::Banner& banner, ScreenSize screen) {
    const float dp = PixelsPerDp(screen);
    const float width = static_cast<float>(banner.size.Width()) * dp;
    const float height = static_cast<float>(banner.size.Height()) * dp;
    const float screenWidth = static_cast<float>(screen.width),
                screenHeight = static_cast<float>(screen.height);
    // A 320 by 50 banner on 1920 by 1080 is 480 by 75 pixels, so centreX is 720 and bottom is
    // 1005.
    const float left = 0.0f, centreX = (screenWidth - width) * 0.5f, right = screenWidth - width;
    const float top = 0.0f, centreY = (screenHeight - height) * 0.5f, bottom = screenHeight - height;
    switch (banner.position) {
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
            break;
    }
    return {centreX, centreY, width, height};
}

ScreenRect CloseControlRect(ScreenSize screen) {
    const float dp = PixelsPerDp(screen);
    const float side = kCloseSideDp * dp, margin = kCloseMarginDp * dp;
    // On 1920 by 1080 the side is 72 and the margin 24, which puts the left edge at 1824.
    return {static_cast<float>(screen.width) - margin - side, margin, side, side};
}

std::optional<ScreenRect> AdCloseRect(Engine& engine, ScreenSize screen) {
    // Found, never made: asking where the close control is starts no ad network.
    const AdNetwork* network = engine.Services().Find<AdNetwork>();
    if (!network) return std::nullopt;
    const AdScreen shown = network->OnScreen();
    if (!shown.fullScreen || !shown.closeAvailable) return std::nullopt;
    return CloseControlRect(screen);
}

}  // namespace rr::render
