// The UI as the window shows it and takes taps: what shows at each pixel is what pointer routing
// hits there, across canvases, scenes and hidden or disabled parts.

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/SceneLoader.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/input/base/PointerRouter.hpp"
#include "platform/render/CanvasDrawer.hpp"
#include "platform/render/CanvasFixture.hpp"
#include "platform/render/PictureFixture.hpp"

namespace rr::test {
namespace {

// --- draw order -------------------------------------------------------------------------------

// Plain rectangles in five colours over one another: a canvas with a panel and a later sibling
// over it, a second canvas over the first, a canvas that is off, and a hidden panel.
constexpr const char* kLayers = R"({"objects": [
  {"id": "back", "name": "Back", "components": [{"type": "Canvas"}], "children": [
    {"id": "panel", "name": "Panel", "components": [
      {"type": "RectTransform", "position": [-200, 0], "sizeDelta": [900, 600]}, {"type": "Image", "color": [1, 0, 0]}],
     "children": [
      {"id": "inner", "name": "Inner", "components": [
        {"type": "RectTransform", "anchor": [0, 1], "position": [150, -100], "sizeDelta": [200, 120]},
        {"type": "Image", "color": [1, 1, 0]}]}]},
    {"id": "sibling", "name": "Sibling", "components": [
      {"type": "RectTransform", "position": [150, -150], "sizeDelta": [700, 400]}, {"type": "Image", "color": [0, 1, 0]}]},
    {"id": "hidden", "name": "Hidden", "active": false, "components": [
      {"type": "RectTransform", "sizeDelta": [1920, 1080]}, {"type": "Image", "color": [1, 1, 1]}]}
  ]},
  {"id": "front", "name": "Front", "components": [{"type": "Canvas"}], "children": [
    {"id": "dialog", "name": "Dialog", "components": [
      {"type": "RectTransform", "anchor": [1, 1], "position": [-500, -350], "sizeDelta": [600, 400]},
      {"type": "Image", "color": [0, 0, 1]}]}
  ]},
  {"id": "off", "name": "Off", "components": [{"type": "Canvas", "enabled": false}], "children": [
    {"id": "cover", "name": "Cover", "components": [
      {"type": "RectTransform", "sizeDelta": [1920, 1080]}, {"type": "Image", "color": [1, 0, 1]}]}
  ]}
]})";

// What a pixel must show where routing hits nothing, so it has to match the colour the software
// screen leaves undrawn.
constexpr Rgba kBackground{24, 28, 34};

struct LayerCase {
    const char* name;
    // Changes the loaded scene before it is drawn; null leaves it as loaded. It is a plain
    // function pointer, so the lambdas given for it can't capture anything.
    void (*arrange)(CanvasDrawerTest&);
    ScreenSize screen;
};
// GoogleTest finds this by its name and argument type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const LayerCase& c, std::ostream* out) {
    *out << c.name;
}

class CanvasOrderTest : public CanvasDrawerTest, public ::testing::WithParamInterface<LayerCase> {};

// The expected colours come from pointer routing on the same engine and screen size, not from
// written coordinates, so one body serves each arrangement and size. The scene must be arranged
// before both the drawing and the hit tests, or the two would see different states.
TEST_P(CanvasOrderTest, EachPixelShowsWhatPointerRoutingHitsThere) {
    const LayerCase& c = GetParam();
    Load(kLayers);
    if (c.arrange) c.arrange(*this);
    SoftwareScreen screen(c.screen);
    screen.Draw(m_engine);
    const Picture picture = screen.Pixels();
    const PointerRouter router(m_engine, c.screen);
    // Turns a hit into the colour its object should show. The Image is read without a check, so
    // each object that can be hit in the layers needs one, and parts that overlap need different
    // colours or a mix-up between them would go unseen.
    const auto colourAt = [&](Vec2 p) -> Rgba {
        const GameObject* hit = router.HitTest(p);
        if (!hit) return kBackground;
        const Color k = hit->GetComponent<Image>()->color;
        return FromUnit(k.r, k.g, k.b);
    };
    int compared = 0;
    for (int y = 7; y < c.screen.height; y += 23) {
        for (int x = 5; x < c.screen.width; x += 29) {
            // The centre of the pixel: pixel (5, 7) is tested at (5.5, 7.5).
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const Rgba expected = colourAt(p);
            // Rectangles' edges fall between pixels at most screen sizes: compare only where the
            // neighbourhood is all one element.
            bool edge = false;
            for (const Vec2 d : {Vec2{-2, 0}, Vec2{2, 0}, Vec2{0, -2}, Vec2{0, 2}})
                edge = edge || !colourAt(p + d).Near(expected, 0);
            if (edge) continue;
            ++compared;
            // The drawn pixel may be off by 2, while the neighbours above, both taken from
            // routing, must match exactly.
            EXPECT_TRUE(picture.At(x, y).Near(expected, 2))
                << "at (" << x << ", " << y << "): drawn " << picture.At(x, y) << ", hit " << expected;
        }
    }
    // Keeps a case from passing because nearly every point was skipped as an edge. At 1280x720 the
    // grid has 44 columns and 31 rows, 1364 points, so well over half may be skipped before this
    // fails.
    EXPECT_GT(compared, 500);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Layers, CanvasOrderTest,
    ::testing::Values(LayerCase{"AsLoaded", nullptr, {1920, 1080}},
                      LayerCase{"AtAnotherScaleAndAspect", nullptr, {1024, 768}},
                      LayerCase{"AHiddenParentHidesItsChildren",
                                [](CanvasDrawerTest& f) { f.Object("panel").SetActive(false); },
                                {1280, 720}},
                      LayerCase{"TheHiddenPanelShown",
                                [](CanvasDrawerTest& f) { f.Object("hidden").SetActive(true); },
                                {1280, 720}},
                      LayerCase{"ThePersistentSceneIsOverTheActiveOne",
                                [](CanvasDrawerTest& f) {
                                    // The back canvas, kept across loads, is drawn over the front one.
                                    Engine::Current().DontDestroyOnLoad(f.Object("back"));
                                },
                                {1280, 720}},
                      LayerCase{"ACanvasSwitchedOnCoversAll",
                                [](CanvasDrawerTest& f) {
                                    // Switches the component and not the object, which was active
                                    // all along; its magenta cover is then what both the picture
                                    // and routing should give.
                                    f.Object("off").GetComponent<Canvas>()->SetEnabled(true);
                                },
                                {1280, 720}}),
    [](const ::testing::TestParamInfo<LayerCase>& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace rr::test
