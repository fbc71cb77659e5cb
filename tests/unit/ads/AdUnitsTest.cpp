// The ad-unit records: how scene files set them, the banner size property and its cache, and the
// identifier rule.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "AdManagerFixture.hpp"
#include "ads/AdUnits.hpp"

namespace rr::test {
namespace {

// An id lookup that finds nothing, which is enough here because ad-unit records hold no references
// to scene objects.
const ReadContext kNoIds{[](std::string_view) -> GameObject* { return nullptr; }};

using BannerAdSize = _bannerAd::BannerAdSize;

TEST(AdUnitsTest, BannerRecordsReadNamesAndNumbersAndRejectUnknownKeys) {
    _bannerAd unit;
    // A read result is true when it holds an error, so ASSERT_FALSE means the read succeeded. The
    // position is given by name and the size by number.
    ASSERT_FALSE(FieldCodec<_bannerAd>::Read(
        Json::parse(R"({"ANDROID": "a", "IOS": "i", "_AdPosition": "BottomLeft", "adSize": 1})"), unit,
        kNoIds));
    EXPECT_EQ(unit.ANDROID, "a");
    EXPECT_EQ(unit.IOS, "i");
    EXPECT_EQ(unit._AdPosition, AdPosition::BottomLeft);
    EXPECT_EQ(unit.adSize, BannerAdSize::MediumRectangle);

    // The editor keeps any 32-bit size number; what it means is decided when a view is made.
    ASSERT_FALSE(FieldCodec<_bannerAd>::Read(Json::parse(R"({"adSize": 9})"), unit, kNoIds));
    // Compared as a number because no enumerator has the value 9.
    EXPECT_EQ(static_cast<int>(unit.adSize), 9);

    // The path is a dot and the offending key, or empty when the value as a whole is not an
    // object.
    const struct {
        const char* json;
        const char* path;
    } bad[] = {
        {R"({"ANDROID": "a", "colour": 3})", ".colour"},
        {R"({"adSize": "Huge"})", ".adSize"},
        {R"({"_AdPosition": 7})", "._AdPosition"},
        {R"({"IOS": 5})", ".IOS"},
        {R"(["a", "b"])", ""},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.json);
        _bannerAd untouched;
        untouched.ANDROID = "kept";
        const ReadResult err = FieldCodec<_bannerAd>::Read(Json::parse(c.json), untouched, kNoIds);
        ASSERT_TRUE(err);
        EXPECT_EQ(err->path, c.path);
        // A read is all or nothing: in the first row "ANDROID" is valid, yet the bad "colour" key
        // keeps it from being stored.
        EXPECT_EQ(untouched.ANDROID, "kept");
    }

    // Only banner records have a size, so "adSize" is an unknown key here even with a number a
    // banner would accept.
    _InterstitialAd interstitial;
    const ReadResult err = FieldCodec<_InterstitialAd>::Read(Json::parse(R"({"ANDROID": "x", "adSize": 0})"),
                                                             interstitial, kNoIds);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->path, ".adSize");
}

TEST(AdUnitsTest, BannerSizesReadByNameAndAnUnknownNameListsTheChoices) {
    const struct {
        const char* name;
        BannerAdSize size;
        const char* text;
    } cases[] = {
        {"Banner", BannerAdSize::Banner, "0 (Banner)"},
        {"MediumRectangle", BannerAdSize::MediumRectangle, "1 (MediumRectangle)"},
        {"IABBanner", BannerAdSize::IABBanner, "2 (IABBanner)"},
        {"Leaderboard", BannerAdSize::Leaderboard, "3 (Leaderboard)"},
        {"adaptiveSize", BannerAdSize::adaptiveSize, "4 (adaptiveSize)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BannerAdSize size = BannerAdSize::Banner;
        ASSERT_FALSE(FieldCodec<BannerAdSize>::Read(Json(c.name), size, kNoIds));
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(BannerAdSizeText(c.size), c.text);
    }
    // A number without a name is written alone, with no brackets.
    EXPECT_EQ(BannerAdSizeText(static_cast<BannerAdSize>(12)), "12");

    // Names are matched with their case, so "banner" is refused. Starting from Leaderboard shows
    // that the failed read left the value alone.
    BannerAdSize size = BannerAdSize::Leaderboard;
    const ReadResult err = FieldCodec<BannerAdSize>::Read(Json("banner"), size, kNoIds);
    ASSERT_TRUE(err);
    EXPECT_EQ(
        err->message,
        "unknown banner size \"banner\" (Banner, MediumRectangle, IABBanner, Leaderboard or adaptiveSize)");
    EXPECT_EQ(size, BannerAdSize::Leaderboard);
}

TEST(AdUnitsTest, TheIdentifierRuleTrimsTheAndroidTextOutsideTestMode) {
    // Spaces are cut at the ends only, so "unit c" keeps its inner one. The blank Android text
    // gives an empty identifier instead of falling back to "ios-b" or being dropped, so
    // identifiers stay in line with their records' indexes.
    const std::vector<_RewardedAd> table = {{" \tunit-a\n", "ios-a"}, {"   ", "ios-b"}, {"unit c", ""}};
    EXPECT_EQ(AdUnitIds(table, false, kRewardedTestAdUnit),
              (std::vector<std::string>{"unit-a", "", "unit c"}));
    // Test mode replaces the texts but not the count: three records give three test identifiers,
    // and an empty table gives none.
    EXPECT_EQ(AdUnitIds(table, true, kRewardedTestAdUnit),
              std::vector<std::string>(3, "ca-app-pub-3940256099942544/5224354917"));
    EXPECT_TRUE(AdUnitIds(std::vector<_RewardedAd>{}, true, kRewardedTestAdUnit).empty());
}

// Needs a running engine, since the adaptive size is worked out from the screen's width.
class BannerSizeTest : public AdManagerFixture {};

TEST_F(BannerSizeTest, EachSizeMapsToTheSdkSizeAndOthersKeepTheLastOne) {
    const struct {
        BannerAdSize size;
        const char* text;
    } sizes[] = {
        {BannerAdSize::Banner, "320x50"},
        {BannerAdSize::MediumRectangle, "300x250"},
        {BannerAdSize::IABBanner, "468x60"},
        {BannerAdSize::Leaderboard, "728x90"},
        {BannerAdSize::adaptiveSize, "adaptive 800x90"},  // the fixture's screen is 800 dp wide
    };
    for (const auto& c : sizes) {
        _bannerAd unit;
        unit.adSize = c.size;
        const std::optional<AdSize> size = unit._AdSize();
        ASSERT_TRUE(size);
        EXPECT_EQ(size->ToString(), c.text);
    }

    // The last size is kept per record, so this fresh one has none to fall back on and a size of 9
    // gives nothing.
    _bannerAd unit;
    unit.adSize = static_cast<BannerAdSize>(9);
    EXPECT_FALSE(unit._AdSize());
    unit.adSize = BannerAdSize::Leaderboard;
    // This call is what fills the cache; setting adSize alone does not. Without it, the -1 below
    // would give no size instead of 728x90.
    ASSERT_TRUE(unit._AdSize());
    unit.adSize = static_cast<BannerAdSize>(-1);
    ASSERT_TRUE(unit._AdSize());
    EXPECT_EQ(unit._AdSize()->ToString(), "728x90");
}

TEST_F(BannerSizeTest, ASlotWithoutASizeGetsTheStandardBannerAndAnErrorLine) {
    // The scene loads although 12 names no size; the error line comes only when the slot's view is
    // made.
    AdmobManager& manager =
        Started(R"("_BannerAdUnit": [{"ANDROID": "x", "_AdPosition": "Center", "adSize": 12}])");
    Mark();
    manager.Show_BannerAd(0);
    EXPECT_THAT(Lines(),
                testing::Contains("error: AdmobManager: _BannerAdUnit[0].adSize 12 is not a banner size; "
                                  "the standard banner is used"));
    ASSERT_NE(manager._bannerViews[0], nullptr);
    // Test mode is on by default, so the view has the test identifier instead of "x". Only the
    // size is replaced; the position stays as the record gives it.
    EXPECT_EQ(manager._bannerViews[0]->ToString(),
              "BannerView(ca-app-pub-3940256099942544/6300978111, 320x50, Center)");
}

}  // namespace
}  // namespace rr::test
