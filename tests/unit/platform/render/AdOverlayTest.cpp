// The ad SDK's views on the screen: banners in their slots, scaled by the screen's density; a
// full-screen ad covering the game with its close control in the top right corner, where input
// can find it; nothing at all while the SDK has not started.

#include "platform/render/AdOverlay.hpp"

#include <gtest/gtest.h>

#include <string>

#include "../adsdk/AdSdkFixture.hpp"
#include "PictureFixture.hpp"
#include "platform/adsdk/ConsentForm.hpp"
#include "platform/adsdk/ConsentInformation.hpp"
#include "platform/adsdk/ConsentService.hpp"
#include "platform/render/AdLayout.hpp"

namespace rr::test {
namespace {

bool SameRect(const ScreenRect& a, const ScreenRect& b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f &&
           std::abs(a.width - b.width) < 1e-3f && std::abs(a.height - b.height) < 1e-3f;
}

TEST(AdLayoutTest, BannersSitInTheirSlotsAtTheScreensDensity) {
    struct Case {
        AdPosition position;
        AdSize size;
        ScreenSize screen;
        ScreenRect rect;
    };
    const Case cases[] = {
        {AdPosition::Top, AdSize::Banner(), {1280, 720}, {480, 0, 320, 50}},
        {AdPosition::Bottom, AdSize::Banner(), {1280, 720}, {480, 670, 320, 50}},
        {AdPosition::TopLeft, AdSize::Banner(), {1280, 720}, {0, 0, 320, 50}},
        {AdPosition::TopRight, AdSize::Leaderboard(), {1280, 720}, {552, 0, 728, 90}},
        {AdPosition::BottomLeft, AdSize::MediumRectangle(), {1280, 720}, {0, 470, 300, 250}},
        {AdPosition::BottomRight, AdSize::Banner(), {1280, 720}, {960, 670, 320, 50}},
        {AdPosition::Center, AdSize::MediumRectangle(), {1280, 720}, {490, 235, 300, 250}},
        // One and a half pixels a dp at 1080 pixels of height.
        {AdPosition::Top, AdSize::Banner(), {1920, 1080}, {720, 0, 480, 75}},
        {AdPosition::BottomLeft, AdSize::MediumRectangle(), {2400, 1080}, {0, 705, 450, 375}},
    };
    for (const Case& c : cases) {
        const ScreenRect r = render::BannerRect({c.position, c.size}, c.screen);
        EXPECT_TRUE(SameRect(r, c.rect))
            << AdPositionName(c.position) << " " << c.size.ToString() << " on " << c.screen.width << "x"
            << c.screen.height << ": " << r.x << ", " << r.y << ", " << r.width << " x " << r.height;
    }
    EXPECT_TRUE(SameRect(render::CloseControlRect({1280, 720}), {1216, 16, 48, 48}));
    EXPECT_TRUE(SameRect(render::CloseControlRect({1920, 1080}), {1824, 24, 72, 72}));
}

class AdOverlayTest : public AdSdkFixture {};

// tests/fixtures/render/sprites/ad-frame.svg: a light border around #202838.
constexpr Rgba kAdInside{0x20, 0x28, 0x38};
constexpr Rgba kCloseControl{0xe0, 0xe0, 0xe0};  // icon-close.svg's disc
constexpr Rgba kBackground{24, 28, 34};

TEST_F(AdOverlayTest, ABannerShowsInItsSlot) {
    Start();
    const auto view = BannerView::Create(std::string(TestAdUnitId(AdFormat::Banner)),
                                         AdSize::MediumRectangle(), AdPosition::BottomLeft);
    view->LoadAd({});
    TheEngine().RunFor(0.6);
    for (const ScreenSize screen : {ScreenSize{1280, 720}, ScreenSize{1920, 1080}}) {
        const Picture picture = TakePicture(TheEngine(), screen);
        const ScreenRect slot =
            render::BannerRect({AdPosition::BottomLeft, AdSize::MediumRectangle()}, screen);
        EXPECT_TRUE(
            picture.At(Vec2{slot.x + slot.width * 0.25f, slot.y + slot.height * 0.25f}).Near(kAdInside, 3));
        EXPECT_TRUE(
            picture.At(Vec2{slot.x + slot.width + 4, slot.y + slot.height * 0.25f}).Near(kBackground, 3));
        EXPECT_TRUE(picture.At(Vec2{slot.x + slot.width * 0.25f, slot.y - 4}).Near(kBackground, 3));
    }
}

TEST_F(AdOverlayTest, AFullScreenAdCoversTheGameWithItsCloseControl) {
    constexpr ScreenSize kScreen{1280, 720};
    Start();
    EXPECT_FALSE(render::AdCloseRect(TheEngine(), kScreen)) << "nothing to close";
    const auto ad = LoadTestAd(AdFormat::Interstitial);
    Show(*ad);
    Frames(1);

    const std::optional<ScreenRect> close = render::AdCloseRect(TheEngine(), kScreen);
    ASSERT_TRUE(close);
    EXPECT_TRUE(SameRect(*close, render::CloseControlRect(kScreen)));
    const Picture picture = TakePicture(TheEngine(), kScreen);
    EXPECT_TRUE(picture.At(Vec2{100, 600}).Near(kAdInside, 3)) << picture.At(Vec2{100, 600});
    // The disc of the close control, above its cross.
    const Vec2 disc{close->x + close->width * 0.5f, close->y + close->height * 0.2f};
    EXPECT_TRUE(picture.At(disc).Near(kCloseControl, 3)) << picture.At(disc);

    Network().CloseAd();
    EXPECT_FALSE(render::AdCloseRect(TheEngine(), kScreen));
    EXPECT_TRUE(TakePicture(TheEngine(), kScreen).At(Vec2{100, 600}).Near(kBackground, 3));
}

TEST_F(AdOverlayTest, TheConsentFormWaitsOverEverything) {
    constexpr ScreenSize kScreen{1280, 720};
    Start();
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
    EXPECT_FALSE(render::AdCloseRect(engine, {320, 200}));
    EXPECT_EQ(engine.Services().Find<AdNetwork>(), nullptr);
}

}  // namespace
}  // namespace rr::test
