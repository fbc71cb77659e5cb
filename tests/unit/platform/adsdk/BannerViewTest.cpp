// Banner views: displayed when a load completes, hidden and shown again without a new load, one
// impression with its paid event per loaded ad once displayed, a clicked banner's page, each
// banner on display clicked by itself, and adaptive sizes.

#include "platform/adsdk/BannerView.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdSdkFixture.hpp"

namespace rr {
namespace {

using Lines = std::vector<std::string>;

// Adds one shared step to the fixture: loading a banner at the top of the screen whose events go
// to the journal.
class BannerViewTest : public test::AdSdkFixture {
protected:
    // The journal is attached before LoadAd, so the answer is written down whichever frame brings
    // it. The load is only asked for here: the view comes back empty, and the caller has to run
    // the engine before it can expect an ad.
    std::shared_ptr<BannerView> LoadTestBanner() {
        auto view = BannerView::Create(std::string(TestAdUnitId(AdFormat::Banner)), AdSize::Banner(),
                                       AdPosition::Top);
        Journal(*view);
        view->LoadAd({});
        return view;
    }
};

TEST_F(BannerViewTest, ALoadedBannerIsDisplayedAndRecordsOneImpression) {
    AdNetwork& network = Start();
    const auto view = LoadTestBanner();
    view->Hide();  // hidden while loading: the network still displays it when it loads
    // Half a second stops just short of the answer: the view is still empty here, and the single
    // frame that follows brings "loaded".
    TheEngine().RunFor(0.5);
    EXPECT_FALSE(view->IsLoaded());
    Frames(1);
    EXPECT_EQ(TakeJournal(), Lines{"loaded"});
    EXPECT_TRUE(view->IsVisible());
    ASSERT_TRUE(view->GetResponseInfo());
    EXPECT_EQ(view->GetResponseInfo()->AdUnitId(), view->AdUnitId());
    // The impression comes a frame after the load, together with its paid event. 1000 USD is what
    // the network reports when a test sets no value.
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"impression", "paid 1000 USD"}));
    EXPECT_EQ(network.BannersOnDisplay(), 1);

    view->Hide();
    EXPECT_EQ(network.BannersOnDisplay(), 0);
    view->Show();
    // A second is longer than a load takes, so a load started by Show would have been answered and
    // journaled by now.
    TheEngine().RunFor(1.0);
    EXPECT_TRUE(TakeJournal().empty()) << "showing the same ad again recorded a new impression";
    EXPECT_EQ(network.Impressions(), 1);
    EXPECT_EQ(network.LoadRequests(AdFormat::Banner), 1);
}

TEST_F(BannerViewTest, ABannerHiddenWhenItLoadsRecordsItsImpressionWhenFirstShown) {
    AdNetwork& network = Start();
    const auto view = LoadTestBanner();
    // This runs while the loaded event is being raised, before the frame that would record the
    // impression, so the view is hidden in time.
    view->OnBannerAdLoaded().Add([&] { view->Hide(); });  // as a slot that is not wanted does
    TheEngine().RunFor(1.0);
    EXPECT_EQ(TakeJournal(), Lines{"loaded"});
    EXPECT_EQ(network.Impressions(), 0);
    view->Show();
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"impression", "paid 1000 USD"}));
}

TEST_F(BannerViewTest, AFailedLoadLeavesTheViewEmpty) {
    AdNetwork& network = Start();
    network.SetLoadError(AdFormat::Banner, AdError(2, "Network error: no connection."));
    const auto view = LoadTestBanner();
    TheEngine().RunFor(1.0);
    EXPECT_EQ(TakeJournal(), Lines{"load failed Network error: no connection."});
    EXPECT_FALSE(view->IsLoaded());
    EXPECT_FALSE(view->GetResponseInfo());
    // Show on a view without an ad is harmless but puts nothing on display.
    view->Show();
    EXPECT_EQ(network.BannersOnDisplay(), 0);
}

TEST_F(BannerViewTest, ADestroyedViewGetsNoAnswerAndCannotLoad) {
    AdNetwork& network = Start();
    const auto view = LoadTestBanner();
    // The load is still pending, so its answer has to be dropped when it comes due.
    view->Destroy();
    TheEngine().RunFor(1.0);
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_FALSE(view->IsVisible());
    Log::ClearCapture();
    view->LoadAd({});
    EXPECT_EQ(ErrorLines(),
              Lines{"BannerView.LoadAd: " + view->ToString() + " was destroyed; nothing is loaded"});
    // The one request is the load made before Destroy; the refused call never reached the network.
    EXPECT_EQ(network.LoadRequests(AdFormat::Banner), 1);
}

TEST_F(BannerViewTest, AClickedBannerOpensItsPageUntilClosed) {
    AdNetwork& network = Start();
    EXPECT_FALSE(network.ClickAd()) << "clicked a banner that is not on display";
    const auto view = LoadTestBanner();
    TheEngine().RunFor(1.0);
    // Drops the load, impression and paid lines, so that only the click's events are compared
    // below.
    TakeJournal();
    EXPECT_TRUE(network.ClickAd());
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"clicked", "opened"}));
    EXPECT_EQ(network.AdOnScreen(), AdFormat::Banner);
    EXPECT_TRUE(network.CloseAd());
    Frames(1);
    EXPECT_EQ(TakeJournal(), Lines{"closed"});
    EXPECT_EQ(network.AdOnScreen(), std::nullopt);
}

TEST_F(BannerViewTest, EachBannerOnDisplayIsClickedByItself) {
    AdNetwork& network = Start();
    const auto top = LoadTestBanner();
    const auto bottom =
        BannerView::Create(std::string(TestAdUnitId(AdFormat::Banner)), AdSize::Banner(), AdPosition::Bottom);
    bool bottomClicked = false;
    // The second banner is not journaled. This flag alone records its clicks, and the journal
    // holds the first banner's events only.
    bottom->OnAdClicked().Add([&] { bottomClicked = true; });
    bottom->LoadAd({});
    EXPECT_FALSE(network.ClickBanner(*top)) << "clicked a banner that is not on display";
    TheEngine().RunFor(1.0);
    TakeJournal();
    // The comparison covers order too: the banner loaded first comes first.
    EXPECT_EQ(network.BannersShown(), (std::vector{top, bottom}));

    EXPECT_TRUE(network.ClickBanner(*top)) << "the older one, under the other";
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"clicked", "opened"}));
    EXPECT_FALSE(bottomClicked);
    EXPECT_FALSE(network.ClickBanner(*bottom)) << "the page of the first is on screen";
    // The page has to be closed first, or the last refusal below could be due to the page instead
    // of the hidden banner.
    EXPECT_TRUE(network.CloseAd());
    bottom->Hide();
    EXPECT_EQ(network.BannersShown(), std::vector{top});
    EXPECT_FALSE(network.ClickBanner(*bottom)) << "hidden";
}

TEST_F(BannerViewTest, SizesAndTheTextThatNamesAView) {
    // Written before Start, so that the run begins with this width. A full-width size then takes
    // 732, and the height follows the width: 320 gives 50, 400 gives 60 and 732 gives 90.
    WriteAds(R"({"screenWidthDp": 732})");
    Start();
    EXPECT_EQ(AdSize::CurrentOrientationAnchoredAdaptive(AdSize::kFullWidth).ToString(), "adaptive 732x90");
    EXPECT_EQ(AdSize::CurrentOrientationAnchoredAdaptive(320).ToString(), "adaptive 320x50");
    EXPECT_EQ(AdSize::CurrentOrientationAnchoredAdaptive(400).Height(), 60);
    EXPECT_EQ(AdSize::MediumRectangle().ToString(), "300x250");
    Log::ClearCapture();
    // A width of zero is refused with one error line, and the size becomes the standard banner.
    EXPECT_EQ(AdSize(0, 50), AdSize::Banner());
    EXPECT_EQ(ErrorLines().size(), 1u);
    const auto view = BannerView::Create("ca-app-pub-1/2", AdSize::MediumRectangle(), AdPosition::BottomLeft);
    EXPECT_EQ(view->ToString(), "BannerView(ca-app-pub-1/2, 300x250, BottomLeft)");
}

}  // namespace
}  // namespace rr
