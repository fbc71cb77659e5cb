// The ad SDK's views on the screen: banners drawn in their slots and a full-screen ad covering the
// game with its close control in the top right corner, where the SDK's layout (AdLayout.hpp) puts
// them and input finds them; nothing at all while the SDK has not started.

#include "platform/render/AdOverlay.hpp"

#include <gtest/gtest.h>

#include <string>

#include "../adsdk/AdSdkFixture.hpp"
#include "PictureFixture.hpp"
#include "platform/adsdk/AdLayout.hpp"
#include "platform/adsdk/ConsentForm.hpp"
#include "platform/adsdk/ConsentInformation.hpp"
#include "platform/adsdk/ConsentService.hpp"

namespace rr::test {
namespace {

// Brings the ads to a chosen state, draws one frame into a picture and reads single pixels at
// points worked out mostly from the layout functions, so a view drawn off its place shows as a
// wrong colour. The fixture's tests call Start first, then ask for what is to show and let engine
// time pass before the picture is taken. Rectangles are compared to within a thousandth of a
// pixel, as they are floats. The last test leaves the fixture out and draws a bare engine.
bool SameRect(const ScreenRect& a, const ScreenRect& b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f &&
           std::abs(a.width - b.width) < 1e-3f && std::abs(a.height - b.height) < 1e-3f;
}

class AdOverlayTest : public AdSdkFixture {};

// tests/fixtures/render/sprites/ad-frame.svg: a light border around #202838.
constexpr Rgba kAdInside{0x20, 0x28, 0x38};
constexpr Rgba kCloseControl{0xe0, 0xe0, 0xe0};  // icon-close.svg's disc
// What a frame shows where neither a scene nor an ad covers it. Tests that expect nothing drawn on
// top compare with it at tolerance 0.
constexpr Rgba kBackground{24, 28, 34};

TEST_F(AdOverlayTest, ABannerShowsInItsSlot) {
    Start();
    const auto view = BannerView::Create(std::string(TestAdUnitId(AdFormat::Banner)),
                                         AdSize::MediumRectangle(), AdPosition::BottomLeft);
    view->LoadAd({});
    TheEngine().RunFor(0.6);
    for (const ScreenSize screen : {ScreenSize{1280, 720}, ScreenSize{1920, 1080}}) {
        const Picture picture = TakePicture(TheEngine(), screen);
        // Worked out anew for each screen from the width in dp held by the network's settings, so
        // the sample points follow the slot as the screen grows.
        const ScreenRect slot = BannerRect(AdSize::MediumRectangle(), AdPosition::BottomLeft, screen,
                                           Network().Settings().screenWidthDp);
        EXPECT_TRUE(
            picture.At(Vec2{slot.x + slot.width * 0.25f, slot.y + slot.height * 0.25f}).Near(kAdInside, 3));
        // In the bottom left corner only the right and top sides of the slot have screen beside
        // them, so those two are probed, 4 pixels out, to catch a banner drawn too large or
        // shifted.
        EXPECT_TRUE(
            picture.At(Vec2{slot.x + slot.width + 4, slot.y + slot.height * 0.25f}).Near(kBackground, 3));
        EXPECT_TRUE(picture.At(Vec2{slot.x + slot.width * 0.25f, slot.y - 4}).Near(kBackground, 3));
    }
}

TEST_F(AdOverlayTest, AFullScreenAdCoversTheGameWithItsCloseControl) {
    constexpr ScreenSize kScreen{1280, 720};
    Start();
    EXPECT_FALSE(AdCloseRect(TheEngine(), kScreen)) << "nothing to close";
    const auto ad = LoadTestAd(AdFormat::Interstitial);
    Show(*ad);
    Frames(1);

    const std::optional<ScreenRect> close = AdCloseRect(TheEngine(), kScreen);
    ASSERT_TRUE(close);
    EXPECT_TRUE(SameRect(*close, CloseControlRect(kScreen, Network().Settings().screenWidthDp)));
    const Picture picture = TakePicture(TheEngine(), kScreen);
    // At 1280x720 the 16:9 creative fills the screen, so this point low on the left is inside it
    // and far from the close control.
    EXPECT_TRUE(picture.At(Vec2{100, 600}).Near(kAdInside, 3)) << picture.At(Vec2{100, 600});
    // The disc of the close control, above its cross.
    const Vec2 disc{close->x + close->width * 0.5f, close->y + close->height * 0.2f};
    EXPECT_TRUE(picture.At(disc).Near(kCloseControl, 3)) << picture.At(disc);

    // No frame is run after closing: the close rectangle and the ad's pixels must both be gone at
    // once.
    Network().CloseAd();
    EXPECT_FALSE(AdCloseRect(TheEngine(), kScreen));
    EXPECT_TRUE(TakePicture(TheEngine(), kScreen).At(Vec2{100, 600}).Near(kBackground, 3));
}

TEST_F(AdOverlayTest, AFullScreenAdKeepsItsAspectOnEveryScreen) {
    Start();
    const auto ad = LoadTestAd(AdFormat::Interstitial);
    Show(*ad);
    Frames(1);
    // The ad's dark backdrop round the creative (the fixture's creative is #202838 inside).
    constexpr Rgba kAdBackdrop{18, 20, 28};
    // Wide screens get pillars left and right of the creative, narrow ones bars above and below.
    for (const ScreenSize screen : {ScreenSize{2340, 1080}, ScreenSize{844, 390}, ScreenSize{1024, 768}}) {
        const ScreenRect creative = FullScreenCreativeRect(screen);
        EXPECT_NEAR(creative.width / creative.height, 16.0f / 9.0f, 1e-3f);
        // At 2340x1080 a 16:9 creative of full height is 1920 wide, which leaves 210 pixels a side
        // when centred, so the point beside it is at x = 105. At 1024x768 it is 576 high, x is 0,
        // and the 96 pixels above put the point at y = 48.
        const bool pillars = creative.x > 0.0f;
        const Vec2 inside{creative.x + creative.width * 0.1f, creative.y + creative.height * 0.9f};
        const Vec2 beside = pillars ? Vec2{creative.x * 0.5f, inside.y} : Vec2{inside.x, creative.y * 0.5f};
        const Picture picture = TakePicture(TheEngine(), screen);
        EXPECT_TRUE(picture.At(inside).Near(kAdInside, 3)) << screen.width << ": " << picture.At(inside);
        EXPECT_TRUE(picture.At(beside).Near(kAdBackdrop, 3)) << screen.width << ": " << picture.At(beside);
    }
    // An exact 16:9 screen has no backdrop to sample, so it stays out of the loop and only its
    // rectangle is checked.
    EXPECT_TRUE(SameRect(FullScreenCreativeRect({1280, 720}), {0, 0, 1280, 720}));
}

TEST_F(AdOverlayTest, TheAskBeforeAnEarlyCloseCoversTheAd) {
    constexpr ScreenSize kScreen{1280, 720};
    Start();
    const auto ad = LoadTestAd(AdFormat::Rewarded);
    Show(*ad);
    Frames(1);
    // The request must be taken up, or there is no ask on screen and the samples below mean
    // nothing.
    ASSERT_TRUE(Network().RequestClose());
    EXPECT_FALSE(AdCloseRect(TheEngine(), kScreen)) << "the ask is answered, not closed";
    const CloseAskLayout ask = CloseAskRects(kScreen, Network().Settings().screenWidthDp);
    const Picture picture = TakePicture(TheEngine(), kScreen);
    const Vec2 panel{ask.panel.x + 8, ask.panel.y + 8};
    EXPECT_TRUE(picture.At(panel).Near({240, 240, 240}, 3)) << picture.At(panel);
    const Vec2 keep{ask.keepWatching.x + 4, ask.keepWatching.y + 4};
    EXPECT_TRUE(picture.At(keep).Near({47, 168, 79}, 3)) << picture.At(keep);
    // Blue is the strongest channel of the creative's inside, 56 against 32 and 40, so shading
    // lowers it the most.
    EXPECT_LT(picture.At(Vec2{100, 600}).b, kAdInside.b) << "the ad under the ask is not shaded";
    // Layout alone is checked here, without drawing, and 480x800 adds a portrait screen where the
    // two answers have the least width to share.
    for (const ScreenSize screen : {ScreenSize{844, 390}, ScreenSize{2340, 1080}, ScreenSize{480, 800}}) {
        const CloseAskLayout on = CloseAskRects(screen, Network().Settings().screenWidthDp);
        for (const ScreenRect& r : {on.panel, on.closeAd, on.keepWatching})
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= static_cast<float>(screen.width) &&
                        r.y + r.height <= static_cast<float>(screen.height))
                << screen.width << "x" << screen.height;
        EXPECT_LE(on.closeAd.x + on.closeAd.width, on.keepWatching.x) << "the answers overlap";
    }
}

TEST_F(AdOverlayTest, TheConsentFormWaitsOverEverything) {
    constexpr ScreenSize kScreen{1280, 720};
    Start();
    // The region is set before the update that reads consent, and the form is asked for only after
    // time has passed for that update. Both callbacks ignore errors, so the assertion on
    // FormOnScreen is what catches a failed step.
    Network().Consent().SetRegion(ConsentRegion::Eea);
    ConsentInformation::Update({}, [](const std::optional<FormError>&) {});
    TheEngine().RunFor(0.25);
    ConsentForm::LoadAndShowConsentFormIfRequired([](const std::optional<FormError>&) {});
    TheEngine().RunFor(0.25);
    ASSERT_TRUE(Network().Consent().FormOnScreen());
    const Picture picture = TakePicture(TheEngine(), kScreen);
    EXPECT_TRUE(picture.At(640, 400).Near({240, 240, 240}, 3)) << "the form's panel " << picture.At(640, 400);
    EXPECT_LT(picture.At(20, 20).r, kBackground.r) << "the game behind the form is not shaded";
    EXPECT_TRUE(Network().Consent().AcceptForm());
    EXPECT_TRUE(TakePicture(TheEngine(), kScreen).At(640, 400).Near(kBackground, 0));
}

TEST(AdOverlayWithoutSdkTest, DrawingStartsNoAdNetwork) {
    Engine engine;
    const Picture picture = TakePicture(engine, {320, 200});
    EXPECT_TRUE(picture.At(160, 100).Near(kBackground, 0));
    EXPECT_FALSE(AdCloseRect(engine, {320, 200}));
    // Checked last, so that neither drawing nor asking for the close rectangle may have created
    // the network on the way.
    EXPECT_EQ(engine.Services().Find<AdNetwork>(), nullptr);
}

}  // namespace
}  // namespace rr::test
