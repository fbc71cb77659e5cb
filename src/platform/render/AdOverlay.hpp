#pragma once
// The ad SDK's views over the game, drawn from what the SDK says is on screen (AdScreen): banners
// in their slots, then the full-screen ad (a clicked banner's page too) covering everything with
// a clear test-ad look (the `ad-frame` sprite at its own aspect on a dark backdrop, the format's
// name, the reward countdown of a rewarded ad and the `icon-close` control in its corner; over it
// the ask before an early close loses a reward), then the consent form over all.
// Nothing here calls into the SDK beyond reading it.

#include <string_view>

#include "platform/adsdk/AdScreen.hpp"
#include "platform/render/DrawTools.hpp"

namespace rr {
class Engine;
}

namespace rr::render {

class AdOverlay {
public:
    /// Draws what the ad SDK of `engine` shows; nothing when it has not started.
    void Draw(Engine& engine, ScreenSize screen, DrawTools& tools);

    /// The words a full-screen ad of `format` shows ("Interstitial", "Rewarded", ...).
    static std::string_view FormatLabel(AdFormat format);

private:
    void DrawBanner(const AdScreen::Banner& banner, ScreenSize screen, DrawTools& tools) const;
    void DrawFullScreen(ScreenSize screen, DrawTools& tools) const;
    void DrawCloseAsk(ScreenSize screen, DrawTools& tools) const;
    void DrawConsentForm(ScreenSize screen, DrawTools& tools) const;
    /// `text` on one line, `sizeDp` high, centred in `rect`, on a `backdrop` badge unless that
    /// is fully transparent.
    static void Label(std::string_view text, float sizeDp, const ScreenRect& rect, Tint tint,
                      ScreenSize screen, DrawTools& tools, Tint backdrop);
    /// The same, `pixels` high.
    static void LabelPixels(std::string_view text, int pixels, const ScreenRect& rect, Tint tint,
                            ScreenSize screen, DrawTools& tools, Tint backdrop);

    AdScreen m_shown;         // refilled every frame, storage kept
    int m_screenWidthDp = 0;  // the network's, for where its views sit
};

}  // namespace rr::render
