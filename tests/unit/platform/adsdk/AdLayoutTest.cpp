// Where the ad SDK's views are, for drawing them and for taps: banners at their positions, sized
// in dp for a screen the network's screenWidthDp wide, never larger than the screen, and the
// full-screen ad's close control in the top-right corner.

#include "platform/adsdk/AdLayout.hpp"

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

// At 1920 pixels for 800 dp a dp is 2.4 pixels: the control is 115.2 pixels square, 38.4 from the edges.
TEST(AdLayoutTest, TheCloseControlIsInTheTopRightCorner) {
    ExpectRect(CloseControlRect({1920, 1080}, 800), {1766.4f, 38.4f, 115.2f, 115.2f});
    ExpectRect(CloseControlRect({1280, 720}, 800), {1177.6f, 25.6f, 76.8f, 76.8f});
    ExpectRect(CloseControlRect({320, 200}, 0), {256, 16, 48, 48});  // no width given: a dp a pixel
    EXPECT_FALSE(CloseControlRect({1920, 1080}, 800).Contains({1766, 60}));
    EXPECT_TRUE(CloseControlRect({1920, 1080}, 800).Contains({1881, 153}));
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
    ExpectRect(BannerRect(c.size, c.position, c.screen, c.screenWidthDp), c.rect);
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
        // At 1280 pixels a dp is 1.6 pixels, whatever the height.
        BannerCase{"LeaderboardTopRightAt1600", AdSize::Leaderboard(), AdPosition::TopRight, {1600, 900}, 800,
                   {144, 0, 1456, 180}},
        BannerCase{"MediumRectangleCenterAt720p",
                   AdSize::MediumRectangle(),
                   AdPosition::Center,
                   {1280, 720},
                   800,
                   {400, 160, 480, 400}},
        BannerCase{"NeverLargerThanTheScreen",
                   AdSize::MediumRectangle(),
                   AdPosition::Center,
                   {800, 300},
                   100,
                   {0, 0, 800, 300}}),
    [](const ::testing::TestParamInfo<BannerCase>& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace rr
