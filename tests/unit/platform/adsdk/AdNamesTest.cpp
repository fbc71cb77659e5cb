// The ad SDK's lists as messages and files show them; the play scripts and scenes rely on these.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#include "platform/adsdk/AdFormat.hpp"
#include "platform/adsdk/AdPosition.hpp"
#include "platform/adsdk/ConsentStatus.hpp"

namespace rr::test {
namespace {

TEST(AdNamesTest, TheListsReadAsTheyAlwaysHave) {
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {AdFormatNames(), "banner, interstitial, rewarded, rewardedinterstitial, appopen"},
        {kAdPositionNames.Names(", ", " or "),
         "Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight or Center"},
        {kConsentStatusNames.Names(), "Unknown, NotRequired, Required, Obtained"},
        {kPrivacyOptionsRequirementStatusNames.Names(), "Unknown, NotRequired, Required"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);

    // The formats are in declaration order, so a format's place in the list is its number.
    for (std::size_t i = 0; i < kAllAdFormats.size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(kAllAdFormats[i]), i);
    EXPECT_EQ(kAdPositionNames.ValueNumbered(4), AdPosition::BottomLeft);
    EXPECT_EQ(TestAdUnitFormat(TestAdUnitId(AdFormat::RewardedInterstitial)), AdFormat::RewardedInterstitial);
    EXPECT_EQ(TestAdUnitFormat("ca-app-pub-3940256099942544/0000000000"), std::nullopt);
}

}  // namespace
}  // namespace rr::test
