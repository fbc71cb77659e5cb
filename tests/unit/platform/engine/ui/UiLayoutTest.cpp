// The UI layout: canvas units scaled to the screen by the geometric mean of the width and height
// ratios, anchors at the corners, edges and centre of the parent, nesting, and what a root canvas
// ignores. Expected pixels are worked out by hand from the layout rule, not by the code under test.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "platform/engine/core/Engine.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/engine/ui/UiLayout.hpp"

namespace rr {
namespace {

constexpr float kPixelTolerance = 0.01f;

void ExpectRect(const std::optional<ScreenRect>& actual, ScreenRect expected) {
    ASSERT_TRUE(actual.has_value()) << "no rectangle";
    EXPECT_NEAR(actual->x, expected.x, kPixelTolerance);
    EXPECT_NEAR(actual->y, expected.y, kPixelTolerance);
    EXPECT_NEAR(actual->width, expected.width, kPixelTolerance);
    EXPECT_NEAR(actual->height, expected.height, kPixelTolerance);
}

/// A scene with one root canvas ("UI", 1920×1080 reference) for the tests to hang elements on.
class UiLayoutTest : public ::testing::Test {
protected:
    UiLayoutTest() {
        auto scene = std::make_unique<Scene>("layout", -1);
        m_canvas = &scene->CreateObject("UI");
        m_engine.SetActiveScene(std::move(scene));
        m_canvas->AddComponent<Canvas>();
    }

    GameObject& CanvasObject() { return *m_canvas; }
    static GameObject& AddElement(GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
        GameObject& element = parent.CreateChild("Element");
        auto& rect = element.AddComponent<RectTransform>();
        rect.anchor = anchor;
        rect.position = position;
        rect.sizeDelta = size;
        return element;
    }

private:
    Engine m_engine;
    GameObject* m_canvas = nullptr;
};

struct PlacementCase {
    const char* name;
    ScreenSize screen;
    Vec2 anchor, position, size;
    ScreenRect expected;
};

std::ostream& operator<<(std::ostream& out, const PlacementCase& c) {
    return out << c.name;
}

class UiPlacementTest : public UiLayoutTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(UiPlacementTest, AnElementOnTheCanvas) {
    const PlacementCase& c = GetParam();
    ExpectRect(ScreenRectOf(AddElement(CanvasObject(), c.anchor, c.position, c.size), c.screen), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, UiPlacementTest,
    ::testing::Values(
        // 16:9 at the reference size: one pixel a unit, y turned over.
        PlacementCase{
            "ReferenceCentre", {1920, 1080}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        PlacementCase{"ReferenceBottomLeft", {1920, 1080}, {0, 0}, {100, 50}, {200, 100}, {0, 980, 200, 100}},
        PlacementCase{
            "ReferenceTopRight", {1920, 1080}, {1, 1}, {-100, -50}, {200, 100}, {1720, 0, 200, 100}},
        // 16:9 smaller: two thirds of a pixel a unit.
        PlacementCase{"SmallTopLeft", {1280, 720}, {0, 1}, {100, -50}, {200, 100}, {0, 0, 133.333f, 66.667f}},
        // 4:3: sqrt(1024/1920 * 768/1080) = 0.61584 pixels a unit, the canvas 1662.8 units wide.
        PlacementCase{"FourThreeBottomRight",
                      {1024, 768},
                      {1, 0},
                      {-150, 150},
                      {200, 200},
                      {870.040f, 614.040f, 123.168f, 123.168f}},
        PlacementCase{"FourThreeOffCentre",
                      {1024, 768},
                      {0.5f, 0.5f},
                      {-500, 250},
                      {300, 100},
                      {111.704f, 199.248f, 184.752f, 61.584f}},
        // 21:9: 1.1547 pixels a unit, the canvas 935.3 units tall.
        PlacementCase{"UltrawideTopCentre",
                      {2560, 1080},
                      {0.5f, 1},
                      {0, -60},
                      {200, 80},
                      {1164.530f, 23.094f, 230.940f, 92.376f}},
        PlacementCase{"UltrawideBottomLeft",
                      {2560, 1080},
                      {0, 0},
                      {150, 150},
                      {200, 200},
                      {57.735f, 791.325f, 230.940f, 230.940f}},
        // Portrait: the same area as the reference, so one pixel a unit.
        PlacementCase{
            "PortraitRightMiddle", {1080, 1920}, {1, 0.5f}, {-80, 0}, {80, 200}, {960, 860, 80, 200}}),
    [](const ::testing::TestParamInfo<PlacementCase>& run) { return std::string(run.param.name); });

TEST_F(UiLayoutTest, NestedRectanglesPlaceAChildInItsParent) {
    // At 4:3: the parent sits 300 units in from the right edge, its child at the parent's top left.
    GameObject& parent = AddElement(CanvasObject(), {1, 0}, {-300, 200}, {400, 300});
    GameObject& child = AddElement(parent, {0, 1}, {50, -25}, {100, 50});
    ExpectRect(ScreenRectOf(child, {1024, 768}), {716.080f, 552.456f, 61.584f, 30.792f});
}

TEST_F(UiLayoutTest, AnObjectWithoutARectCoversItsParent) {
    GameObject& parent = AddElement(CanvasObject(), {0, 0}, {100, 50}, {200, 100});
    GameObject& group = parent.CreateChild("Group");
    GameObject& child = AddElement(group, {1, 1}, {0, 0}, {20, 20});
    ExpectRect(ScreenRectOf(group, {1920, 1080}), {0, 980, 200, 100});
    ExpectRect(ScreenRectOf(child, {1920, 1080}), {190, 970, 20, 20});
    // The canvas object itself covers the screen whatever its own rectangle says.
    auto& canvasRect = CanvasObject().AddComponent<RectTransform>();
    canvasRect.sizeDelta = {1920, 1080};
    canvasRect.position = {300, 300};
    ExpectRect(ScreenRectOf(CanvasObject(), {2560, 1080}), {0, 0, 2560, 1080});
    ExpectRect(ScreenRectOf(group, {1920, 1080}), {0, 980, 200, 100});
}

TEST_F(UiLayoutTest, TheCanvasReferenceSizeSetsTheScale) {
    // A 1280×720 reference on a 1920×1080 screen: 1.5 pixels a unit.
    CanvasObject().GetComponent<Canvas>()->referenceSize = {1280, 720};
    GameObject& element = AddElement(CanvasObject(), {1, 1}, {-50, -50}, {100, 100});
    ExpectRect(ScreenRectOf(element, {1920, 1080}), {1770, 0, 150, 150});
    // One that is not positive counts as the default 1920×1080.
    CanvasObject().GetComponent<Canvas>()->referenceSize = {0, 720};
    ExpectRect(ScreenRectOf(element, {1920, 1080}), {1820, 0, 100, 100});
}

TEST_F(UiLayoutTest, OnlyObjectsUnderACanvasHaveARectangle) {
    Scene& scene = *Engine::Current().ActiveScene();
    GameObject& world = scene.CreateObject("World");
    EXPECT_FALSE(ScreenRectOf(AddElement(world, {0, 0}, {0, 0}, {10, 10}), {1920, 1080}));
    // Under nested canvases the outermost one is the root; the inner one is placed like any element.
    GameObject& inner = AddElement(CanvasObject(), {0, 0}, {100, 100}, {200, 200});
    inner.AddComponent<Canvas>();
    ExpectRect(ScreenRectOf(AddElement(inner, {0.5f, 0.5f}, {0, 0}, {10, 10}), {1920, 1080}),
               {95, 975, 10, 10});
}

TEST(ScreenRectTest, ContainsIsHalfOpen) {
    const ScreenRect r{10, 20, 30, 40};
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
    EXPECT_FALSE(r.Contains({40, 30}));
    EXPECT_FALSE(r.Contains({20, 60}));
    EXPECT_FALSE(r.Contains({9.9f, 30}));
    EXPECT_FALSE((ScreenRect{10, 20, -5, 40}.Contains({8, 30})));
}

TEST(CanvasLayoutTest, AScreenWithoutPixelsShowsNothing) {
    const Canvas canvas;
    const CanvasLayout layout(canvas, {0, 1080});
    EXPECT_EQ(layout.Scale(), 0.0f);
    const ScreenRect r = layout.ToScreen(CanvasLayout::Place(layout.Root(), nullptr));
    EXPECT_FALSE(r.Contains({0, 0}));
}

}  // namespace
}  // namespace rr
