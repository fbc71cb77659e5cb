/*
 * Computes pixel rectangles for banners, the close control, the full-screen creative and the close
 * ask. The functions are pure arithmetic on the screen size, with y growing downwards from the
 * top, except AdCloseRect, which first asks the engine's ad network what is on screen. Sizes given
 * in dp are scaled through PixelsPerDp.
 */
#include "platform/adsdk/AdLayout.hpp"

#include <algorithm>

#include "platform/adsdk/AdNetwork.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr {

float PixelsPerDp(ScreenSize screen, int screenWidthDp) {
    return screenWidthDp > 0 ? static_cast<float>(screen.width) / static_cast<float>(screenWidthDp) : 1.0f;
}

ScreenRect BannerRect(AdSize size, AdPosition position, ScreenSize screen, int screenWidthDp) {
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const float dp = PixelsPerDp(screen, screenWidthDp);
    // Width and height are capped separately, so a capped banner can change its proportions. On a
    // 1920x1080 screen 960 dp wide, a dp is 2 pixels: a 320 by 50 dp banner becomes 640x100, and
    // at Bottom it starts at (640, 980).
    const float width = std::min(static_cast<float>(size.Width()) * dp, w);
    const float height = std::min(static_cast<float>(size.Height()) * dp, h);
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
            break;
    }
    return {centreX, centreY, width, height};
}

ScreenRect CloseControlRect(ScreenSize screen, int screenWidthDp) {
    const float dp = PixelsPerDp(screen, screenWidthDp);
    const float side = kCloseSideDp * dp, margin = kCloseMarginDp * dp;
    // With 2 pixels per dp on a 1920 wide screen, this is a 96 pixel square at (1792, 32).
    return {static_cast<float>(screen.width) - margin - side, margin, side, side};
}

ScreenRect FullScreenCreativeRect(ScreenSize screen) {
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    if (!(w > 0.0f && h > 0.0f)) return {0.0f, 0.0f, 0.0f, 0.0f};
    // The tighter side decides: 2400x1080 gives a 1920x1080 creative with 240 pixels of backdrop
    // left and right.
    const float width = std::min(w, h * kFullScreenCreativeAspect);
    const float height = width / kFullScreenCreativeAspect;
    return {(w - width) * 0.5f, (h - height) * 0.5f, width, height};
}

CloseAskLayout CloseAskRects(ScreenSize screen, int screenWidthDp) {
    constexpr float kButtonWidthDp = 150.0f, kButtonHeightDp = 48.0f, kGapDp = 20.0f;
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // A dp, unless the panel would not fit: then as large as fits, with a margin round it.
    const float dp =
        std::min({PixelsPerDp(screen, screenWidthDp), w * 0.9f / kAskWidthDp, h * 0.9f / kAskHeightDp});
    CloseAskLayout ask;
    ask.panel = {(w - kAskWidthDp * dp) * 0.5f, (h - kAskHeightDp * dp) * 0.5f, kAskWidthDp * dp,
                 kAskHeightDp * dp};
    // Both buttons end kGapDp above the panel's bottom and stand half a gap from its middle. At
    // 1920x1080 with 2 pixels per dp, the panel is 720x360 at (600, 360) and the buttons start at
    // x 640 and 980, both at y 584.
    const float top = ask.panel.y + ask.panel.height - (kGapDp + kButtonHeightDp) * dp;
    const float middle = ask.panel.x + ask.panel.width * 0.5f;
    ask.closeAd = {middle - (kGapDp * 0.5f + kButtonWidthDp) * dp, top, kButtonWidthDp * dp,
                   kButtonHeightDp * dp};
    ask.keepWatching = {middle + kGapDp * 0.5f * dp, top, kButtonWidthDp * dp, kButtonHeightDp * dp};
    return ask;
}

std::optional<ScreenRect> AdCloseRect(Engine& engine, ScreenSize screen) {
    const AdNetwork* network = engine.Services().Find<AdNetwork>();
    if (!network) return std::nullopt;
    const AdScreen shown = network->OnScreen();
    // The network reports closing as unavailable while the close ask is open, so there is no
    // rectangle then.
    if (!shown.fullScreen || !shown.closeAvailable) return std::nullopt;
    return CloseControlRect(screen, network->Settings().screenWidthDp);
}

}  // namespace rr
