/*
 * Draws the ad SDK's current views over the frame as sprites, filled rectangles and centred
 * labels. Draw first copies the network's state into m_shown and m_screenWidthDp, and the other
 * drawing methods read those members instead of asking the network again. Views go down bottom
 * first: banners, then the full-screen ad with its close question, then the consent form. Label
 * turns a size in 720-line units into pixels and hands it to LabelPixels, which puts an optional
 * badge behind the words.
 */
#include "platform/render/AdOverlay.hpp"

#include <cmath>
#include <cstdio>

#include "platform/adsdk/AdLayout.hpp"
#include "platform/adsdk/AdNetwork.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/text/FontLibrary.hpp"

namespace rr::render {
namespace {

// The default tint is 255 in every channel, so a sprite drawn with it is not tinted.
constexpr Tint kWhite{};
constexpr Tint kBackdrop{18, 20, 28, 255};
constexpr Tint kShade{0, 0, 0, 170};
constexpr Tint kFormPanel{240, 240, 240, 255};
constexpr Tint kFormText{30, 30, 30, 255};
constexpr Tint kNote{255, 210, 80, 255};
constexpr Tint kCloseAnswer{205, 208, 214, 255};
constexpr Tint kKeepAnswer{47, 168, 79, 255};
/// Behind the ad's own words: the mock ad under them is light, and white on it does not read.
constexpr Tint kLabelBackdrop{18, 20, 28, 225};
// Zero alpha is what LabelPixels tests to leave the badge out.
constexpr Tint kNoBackdrop{0, 0, 0, 0};
constexpr std::string_view kFrame = "ad-frame";
constexpr std::string_view kClose = "icon-close";

/// The overlay's own texts and spacing are sized for the screen's height, as the game's UI is:
/// one unit a pixel at 720 pixels of height.
float TextScale(ScreenSize screen) {
    constexpr float kOneUnitScreenHeight = 720.0f;
    // 1080 pixels of height give 1.5. A height of zero gives 0, which makes every Label size 0, so
    // no text is drawn.
    return screen.height > 0 ? static_cast<float>(screen.height) / kOneUnitScreenHeight : 0.0f;
}

}  // namespace

std::string_view AdOverlay::FormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "Banner page";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::RewardedInterstitial:
            return "Rewarded interstitial";
        case AdFormat::AppOpen:
            return "App open";
    }
    // Reached only by a value outside the enumerators listed above.
    return "Ad";
}

void AdOverlay::Draw(Engine& engine, ScreenSize screen, DrawTools& tools) {
    // Found, never made: drawing starts no ad network.
    const AdNetwork* network = engine.Services().Find<AdNetwork>();
    // m_shown may still hold an earlier frame's views here, so nothing below may run without a
    // network.
    if (!network) return;
    network->OnScreen(m_shown);
    m_screenWidthDp = network->Settings().screenWidthDp;
    for (const AdScreen::Banner& banner : m_shown.banners) DrawBanner(banner, screen, tools);
    if (m_shown.fullScreen) DrawFullScreen(screen, tools);
    if (m_shown.consentForm) DrawConsentForm(screen, tools);
}

void AdOverlay::DrawBanner(const AdScreen::Banner& banner, ScreenSize screen, DrawTools& tools) const {
    const ScreenRect rect = BannerRect(banner.size, banner.position, screen, m_screenWidthDp);
    tools.Sprite(kFrame, rect, kWhite);
    // The rect is in pixels but Label takes units, so the height is divided by the scale first. At
    // 1080 lines a banner 75 pixels high is 50 units, giving 22.5 units of text, while one of 90
    // pixels would give 27 and is held at 24. The fallback to 1 avoids dividing by zero.
    const float dp = TextScale(screen);
    Label("Test ad", std::min(24.0f, rect.height / (dp > 0.0f ? dp : 1.0f) * 0.45f), rect, kWhite, screen,
          tools, kLabelBackdrop);
}

void AdOverlay::DrawFullScreen(ScreenSize screen, DrawTools& tools) const {
    const ScreenRect whole{0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    tools.painter.Fill(whole, kBackdrop);
    tools.Sprite(kFrame, FullScreenCreativeRect(screen), kWhite);
    const float dp = TextScale(screen);
    const float middle = whole.height * 0.5f;
    // A strip across the whole width, 80 units high, centred `centreDp` units below the middle of
    // the screen (above it when negative). At 720 lines line(-70) spans 250 to 330 and line(70)
    // spans 390 to 470.
    const auto line = [&](float centreDp) {
        return ScreenRect{0.0f, middle + centreDp * dp - 40.0f * dp, whole.width, 80.0f * dp};
    };
    Label("Test ad", 56.0f, line(-70.0f), kWhite, screen, tools, kLabelBackdrop);
    Label(FormatLabel(*m_shown.fullScreen), 36.0f, line(0.0f), kWhite, screen, tools, kLabelBackdrop);
    char note[48] = "";
    // An earned reward wins over any countdown. Seconds are rounded up, so 4.2 left reads 5 and
    // 0.2 reads 1, and the count never shows 0: at zero the note turns to ready. With no countdown
    // at all the note stays empty and is not drawn.
    if (m_shown.rewardEarned)
        std::snprintf(note, sizeof note, "Reward earned");
    else if (m_shown.rewardSecondsLeft && *m_shown.rewardSecondsLeft > 0.0)
        std::snprintf(note, sizeof note, "Reward in %d s",
                      static_cast<int>(std::ceil(*m_shown.rewardSecondsLeft)));
    else if (m_shown.rewardSecondsLeft)
        std::snprintf(note, sizeof note, "Reward ready");
    if (note[0]) Label(note, 28.0f, line(70.0f), kNote, screen, tools, kLabelBackdrop);
    if (m_shown.closeAvailable) tools.Sprite(kClose, CloseControlRect(screen, m_screenWidthDp), kWhite);
    // Comes last so that the question's shade also covers the labels and the close control.
    if (m_shown.closeAsk) DrawCloseAsk(screen, tools);
}

void AdOverlay::DrawCloseAsk(ScreenSize screen, DrawTools& tools) const {
    tools.painter.Fill({0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)},
                       kShade);
    // Takes the same screen width in dp as the banners and the close control, so all of them share
    // one scale.
    const CloseAskLayout ask = CloseAskRects(screen, m_screenWidthDp);
    tools.painter.Fill(ask.panel, kFormPanel);
    // Text sizes follow the panel, which follows the screen's width as every view of the SDK does.
    const float unit = ask.panel.height / kAskHeightDp;
    // Rounds to whole pixels: with a panel 1.5 times kAskHeightDp high, 24 becomes 36 and 17
    // becomes 26.
    const auto pixels = [unit](float dp) { return static_cast<int>(std::lround(dp * unit)); };
    const ScreenRect title{ask.panel.x, ask.panel.y + 16.0f * unit, ask.panel.width, 36.0f * unit};
    // In panel units the title runs from 16 to 52 and the body from 58 to 86, both across the
    // panel's full width.
    const ScreenRect body{ask.panel.x, title.y + title.height + 6.0f * unit, ask.panel.width, 28.0f * unit};
    // These sizes are already pixels in the panel's scale. Label would scale them by the screen's
    // height instead, and they would no longer fit the panel's spacing.
    LabelPixels("Close the ad?", pixels(24.0f), title, kFormText, screen, tools, kNoBackdrop);
    LabelPixels("You will lose your reward.", pixels(17.0f), body, kFormText, screen, tools, kNoBackdrop);
    tools.painter.Fill(ask.closeAd, kCloseAnswer);
    tools.painter.Fill(ask.keepWatching, kKeepAnswer);
    LabelPixels("Close ad", pixels(17.0f), ask.closeAd, kFormText, screen, tools, kNoBackdrop);
    LabelPixels("Keep watching", pixels(17.0f), ask.keepWatching, kWhite, screen, tools, kNoBackdrop);
}

void AdOverlay::DrawConsentForm(ScreenSize screen, DrawTools& tools) const {
    const float width = static_cast<float>(screen.width), height = static_cast<float>(screen.height);
    tools.painter.Fill({0.0f, 0.0f, width, height}, kShade);
    // Centred: on a 1280 by 720 screen it starts at 256, 180 and measures 768 by 360.
    const ScreenRect panel{width * 0.2f, height * 0.25f, width * 0.6f, height * 0.5f};
    tools.painter.Fill(panel, kFormPanel);
    const float dp = TextScale(screen);
    const ScreenRect title{panel.x, panel.y + 20.0f * dp, panel.width, 60.0f * dp};
    // Half the body's 60 units lie above the panel's middle, so its text is centred there.
    const ScreenRect body{panel.x, panel.y + panel.height * 0.5f - 30.0f * dp, panel.width, 60.0f * dp};
    Label("Privacy choices", 32.0f, title, kFormText, screen, tools, kNoBackdrop);
    Label("Test consent form", 22.0f, body, kFormText, screen, tools, kNoBackdrop);
}

void AdOverlay::Label(std::string_view text, float sizeDp, const ScreenRect& rect, Tint tint,
                      ScreenSize screen, DrawTools& tools, Tint backdrop) {
    LabelPixels(text, static_cast<int>(std::lround(sizeDp * TextScale(screen))), rect, tint, screen, tools, backdrop);
}

void AdOverlay::LabelPixels(std::string_view text, int size, const ScreenRect& rect, Tint tint,
                            ScreenSize screen, DrawTools& tools, Tint backdrop) {
    // A screen without height, or a very small one, rounds the size down to 0, and such a request
    // must not reach the text cache.
    if (size < 1) return;
    LayoutSettings oneLine;
    oneLine.wordWrapping = false;
    const TextRequest request{text, FontLibrary::kDefaultFont, size, 1.0f, oneLine};
    // The badge needs the text's measured size, so the image is fetched before anything is drawn.
    // The Text call below uses the same request and rect, which keeps the badge and the words
    // aligned.
    if (backdrop.a > 0) {
        if (const TextImage image = tools.texts.Get(request, {rect, screen}, tools.painter.Stats());
            image.texture) {
            // A badge a third of the text's height wider on each side, centred as the text is.
            const float pad = static_cast<float>(image.height) / 3.0f;
            // An image of 200 by 30 pixels gets 10 on each side, so the badge is 220 by 30.
            const float width = static_cast<float>(image.width) + 2.0f * pad;
            const float height = static_cast<float>(image.height);
            tools.painter.Fill(
                {rect.x + (rect.width - width) * 0.5f, rect.y + (rect.height - height) * 0.5f, width, height},
                backdrop);
        }
    }
    // Has to follow the fill, or the badge would cover the words.
    tools.Text(request, rect, tint);
}

}  // namespace rr::render
