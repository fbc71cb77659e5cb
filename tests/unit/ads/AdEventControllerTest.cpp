// Banner hooks on panels: a panel that carries one brings the medium-rectangle banner with it and
// takes it away again, also when it is shown as its scene loads and when its scene unloads; the
// simple-banner operations and a missing facade only log.

#include <string>
#include <vector>

#include "FacadeFixture.hpp"
#include "ads/AdEventController.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"

namespace rr::test {
namespace {

/// A panel whose hook shows slot 2 when the panel opens and hides it when the panel closes.
std::string Panel(bool active) {
    return std::string(R"({"id": "panel", "name": "PausePanel", "active": )") + (active ? "true" : "false") +
           R"(, "components": [{"type": "AdEventController",
      "onEnable": [{"target": "panel", "component": "AdEventController", "method": "Show_MrectBanner_BottomLeft"}],
      "onDisable": [{"target": "panel", "component": "AdEventController", "method": "Hide_MrectBanner_BottomLeft"}]}]})";
}

class AdEventControllerTest : public FacadeFixture {
protected:
    bool Wanted() { return Manager()._bannerShowing[2]; }
    BannerView* View() { return Manager()._bannerViews[2].get(); }
};

TEST_F(AdEventControllerTest, OpeningAndClosingThePanelShowsAndHidesTheMediumRectangle) {
    StartAds();
    Load(Panel(false), 2);
    Log::ClearCapture();

    Object("panel").SetActive(true);
    EXPECT_EQ(Lines(), (std::vector<std::string>{Status("_Banner LoadAndShow called "),
                                                 "Show_MrectBanner_BottomLeft"}));
    ASSERT_TRUE(RunUntil([&] { return View() && View()->IsLoaded(); }));
    EXPECT_TRUE(Wanted());
    EXPECT_TRUE(View()->IsVisible());
    EXPECT_EQ(Manager()._bannerViews[0], nullptr);  // the other slots stay as they were

    Log::ClearCapture();
    Object("panel").SetActive(false);
    EXPECT_EQ(Lines(), (std::vector<std::string>{Status("_Banner Hide"), "Hide_MrectBanner_BottomLeft"}));
    EXPECT_FALSE(Wanted());
    EXPECT_FALSE(View()->IsVisible());
}

TEST_F(AdEventControllerTest, APanelShownAsItsSceneLoadsBringsItsBannerAndTakesItAwayWhenTheSceneGoes) {
    StartAds();
    Load(Panel(true), 2);
    EXPECT_TRUE(Logged("Show_MrectBanner_BottomLeft"));
    EXPECT_TRUE(Wanted());
    ASSERT_TRUE(RunUntil([&] { return View() && View()->IsVisible(); }));

    Log::ClearCapture();
    Load(R"({"id": "menu", "name": "Menu"})", 1);
    EXPECT_TRUE(Logged("Hide_MrectBanner_BottomLeft"));
    EXPECT_FALSE(Wanted());
    EXPECT_FALSE(View()->IsVisible());
}

TEST_F(AdEventControllerTest, WithoutAFacadeTheMediumRectangleOperationsOnlyLog) {
    Load(Panel(false) + R"(, {"id": "bare", "components": [{"type": "AdEventController"}]})", 2);
    Object("panel").SetActive(true);
    Object("panel").SetActive(false);
    Object("bare").SetActive(false);  // unset lists are skipped
    Object("bare").SetActive(true);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"Show_MrectBanner_BottomLeft", "Hide_MrectBanner_BottomLeft"}));
}

TEST_F(AdEventControllerTest, SimpleBannerOperationsOnlyWriteTheirName) {
    StartAds();
    Facade().ShowBanner_Top();
    ASSERT_TRUE(RunUntil([&] { return Manager()._bannerLoaded[0]; }));
    Load(R"({"id": "hook", "components": [{"type": "AdEventController"}]})", 2);
    const int requests = Network().LoadRequests(AdFormat::Banner);
    const ComponentType& type = *ComponentRegistry::Instance().Find("AdEventController");
    for (const char* name :
         {"Show_SimpleBanner_Top", "Show_SimpleBanner_TopRight", "Show_SimpleBanner_TopLeft",
          "Hide_SimpleBanner_Top", "Hide_SimpleBanner_TopRight", "Hide_SimpleBanner_TopLeft"}) {
        SCOPED_TRACE(name);
        Log::ClearCapture();
        type.FindOperation(name)->call(Get<AdEventController>("hook"), {});
        EXPECT_EQ(Lines(), std::vector<std::string>{name});
    }
    EXPECT_EQ(Network().LoadRequests(AdFormat::Banner), requests);
    EXPECT_EQ(Manager()._bannerShowing, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Network().BannersOnDisplay(), 1);
}

}  // namespace
}  // namespace rr::test
