// The keys' help as the window shows it: hidden, nothing of it is drawn or hit; shown, its panel
// covers the middle of the screen over the scene's own canvas, every line is drawn in it and a
// tap on it reaches nothing underneath.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string_view>

#include "../../platform/render/PictureFixture.hpp"
#include "app/window/KeyHelpOverlay.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/engine/ui/UiLayout.hpp"
#include "platform/input/base/PointerRouter.hpp"

namespace rr::window {
namespace {

using test::Rgba;

constexpr ScreenSize kPhone{800, 360};
constexpr std::array<std::string_view, 3> kLines = {"Space: brake", "P: pause", "F1: these keys"};

class KeyHelpOverlayTest : public ::testing::Test {
protected:
    KeyHelpOverlayTest() {
        engine.SetScreenSize(kPhone);
        // A scene whose own canvas is one bright red button over the whole screen.
        auto scene = std::make_unique<Scene>("scene", -1);
        GameObject& canvas = scene->CreateObject("UI");
        canvas.AddComponent<Canvas>();
        GameObject& button = canvas.CreateChild("Button");
        button.AddComponent<RectTransform>().sizeDelta = {1920, 1080};
        button.AddComponent<Image>().color = {1, 0, 0, 1};
        engine.SetActiveScene(std::move(scene));
        m_button = &button;
        m_canvas = canvas.GetComponent<Canvas>();
    }
    static bool Red(const Rgba& c) { return c.r > 200 && c.g < 60 && c.b < 60; }
    static bool White(const Rgba& c) { return c.r > 180 && c.g > 180 && c.b > 180; }
    static bool Yellow(const Rgba& c) { return c.r > 180 && c.g > 150 && c.b < 120; }
    GameObject* Hit(Vec2 at) {
        PointerRouter pointers(engine);
        pointers.SetScreenSize(kPhone);
        return pointers.HitTest(at);
    }

    Engine engine;
    KeyHelpOverlay help{engine, kLines};
    GameObject* m_button = nullptr;
    Canvas* m_canvas = nullptr;
};

TEST_F(KeyHelpOverlayTest, HiddenItIsNeitherDrawnNorHit) {
    const test::Picture picture = test::TakePicture(engine, kPhone, test::kGameContent);
    EXPECT_TRUE(Red(picture.At(400, 180))) << picture.At(400, 180);
    EXPECT_EQ(Hit({400, 180}), m_button);
}

TEST_F(KeyHelpOverlayTest, ShownItsPanelCoversTheSceneWithEveryLineAndTakesTheTaps) {
    help.Show(true);
    const test::Picture picture = test::TakePicture(engine, kPhone, test::kGameContent);
    // The panel across the middle, a row for the title and one a line, then the legend's title
    // and its two rows, centred on it; every row has text pixels (the titles' yellow, the lines'
    // white) on the dark panel, and the legend's rows their red sign at the left.
    const float scale = CanvasLayout(*m_canvas, kPhone).Scale();
    const float rowHeight = KeyHelpOverlay::kFontSize * 1.35f * scale;
    constexpr int kRows = 7;
    const float top = 180.0f - rowHeight * kRows / 2.0f;
    // (Right of the signs' column, whose red is the signs' own.)
    const ScreenRect panel{230, top, 430, rowHeight * kRows};
    EXPECT_EQ(picture.Count(panel, Red).inside, 0) << "nothing of the scene shows through";
    for (int row = 0; row < kRows; ++row) {
        const ScreenRect line{140, top + rowHeight * static_cast<float>(row), 520, rowHeight};
        const bool title = row == 0 || row == 4;
        EXPECT_GT(picture.Count(line, title ? Yellow : White).inside, 20) << "row " << row;
        if (row > 4) {
            const ScreenRect sign{400.0f - 560.0f * scale, line.y, 120.0f * scale, rowHeight};
            EXPECT_GT(picture.Count(sign, Red).inside, 10) << "the sign of row " << row;
        }
    }
    EXPECT_NE(Hit({400, 180}), m_button);
    EXPECT_EQ(Hit({400, 10}), m_button) << "above the panel the scene is still there";

    help.Show(false);
    EXPECT_EQ(Hit({400, 180}), m_button);
}

}  // namespace
}  // namespace rr::window
