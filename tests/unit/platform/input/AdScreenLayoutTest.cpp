// Where taps find the ad SDK's views: the full-screen ad's close control in the top-right corner,
// a tenth of the shorter side square, and banners at their positions, sized in dp for a screen
// the network's screenWidthDp wide, never larger than the screen.

#include "platform/input/AdScreenLayout.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace rr {
namespace {

void ExpectRect(const ScreenRect& got, const ScreenRect& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.width, want.width);
    EXPECT_FLOAT_EQ(got.height, want.height);
}

TEST(AdScreenLayoutTest, TheCloseControlIsTheTopRightCorner) {
    ExpectRect(FullScreenAdCloseRect({1920, 1080}), {1812, 0, 108, 108});
    ExpectRect(FullScreenAdCloseRect({1080, 1920}), {972, 0, 108, 108});
    EXPECT_FALSE(FullScreenAdCloseRect({1920, 1080}).Contains({1811, 10}));
    EXPECT_TRUE(FullScreenAdCloseRect({1920, 1080}).Contains({1919, 107}));
}

struct BannerCase {
    const char* name;
    AdSize size;
    AdPosition position;
    ScreenSize screen;
    int screenWidthDp;
    ScreenRect rect;
};
void PrintTo(const BannerCase& c, std::ostream* out) {
    *out << c.name;
}

class BannerRectTest : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerRectTest, SitsAtItsPosition) {
    const BannerCase& c = GetParam();
    ExpectRect(BannerScreenRect(c.size, c.position, c.screen, c.screenWidthDp), c.rect);
}

// At 1920 pixels for 800 dp a dp is 2.4 pixels: the standard banner is 768×120.
INSTANTIATE_TEST_SUITE_P(
    Positions, BannerRectTest,
    ::testing::Values(
        BannerCase{"Top", AdSize::Banner(), AdPosition::Top, {1920, 1080}, 800, {576, 0, 768, 120}},
        BannerCase{"Bottom", AdSize::Banner(), AdPosition::Bottom, {1920, 1080}, 800, {576, 960, 768, 120}},
        BannerCase{"TopLeft", AdSize::Banner(), AdPosition::TopLeft, {1920, 1080}, 800, {0, 0, 768, 120}},
        BannerCase{
            "TopRight", AdSize::Banner(), AdPosition::TopRight, {1920, 1080}, 800, {1152, 0, 768, 120}},
        BannerCase{"BottomLeft",
                   AdSize::MediumRectangle(),
                   AdPosition::BottomLeft,
                   {1920, 1080},
                   800,
                   {0, 480, 720, 600}},
        BannerCase{"BottomRight",
                   AdSize::Banner(),
                   AdPosition::BottomRight,
                   {1920, 1080},
                   800,
                   {1152, 960, 768, 120}},
        BannerCase{"Center", AdSize::Banner(), AdPosition::Center, {1920, 1080}, 800, {576, 480, 768, 120}},
        BannerCase{"NeverLargerThanTheScreen",
                   AdSize::MediumRectangle(),
                   AdPosition::Center,
                   {800, 300},
                   100,
                   {0, 0, 800, 300}}),
    [](const ::testing::TestParamInfo<BannerCase>& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace rr
