// The game's own scenes drawn into pictures, as SavePicture writes them: the splash's accept
// button in its colour inside its rectangle at several screen sizes, and a frame drawn again the
// same after the textures were lost with the device, and what a size change lets go of.

#include "platform/render/GameRenderer.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/render/PictureFixture.hpp"
#include "platform/render/SdlHandles.hpp"

namespace rr::test {
namespace {

// Runs the game's own content in an engine without a window. A test calls Load, which opens a
// scene and runs one frame, then draws the engine through TakePicture or a SoftwareScreen and
// examines the pixels, the frame's counts or the texture memory. Failures in the setup throw, so a
// test never goes on with a half-loaded scene.
class GameSceneTest : public ::testing::Test {
protected:
    GameSceneTest() {
        Log::SetConsole(false);
        EngineSettings settings;
        settings.contentDir = kGameContent;
        m_engine.emplace(settings);
        // Load asks for scenes by name, so the build list is read before any test body runs.
        if (const Status s = m_engine->ReadBuildList(); !s) throw std::runtime_error(s.Error());
    }
    void Load(const char* scene) {
        if (const Status s = m_engine->LoadSceneNow(scene); !s) throw std::runtime_error(s.Error());
        // One frame runs before anything is drawn, so pictures show the scene after its first
        // update and not as it was just loaded.
        m_engine->RunFrame();
    }
    GameObject& Object(std::string_view id) {
        // Throws with the id when the object is missing, where dereferencing null would end the
        // whole test program.
        GameObject* o = m_engine->ActiveScene()->FindById(id);
        if (!o) throw std::runtime_error("no object " + std::string(id));
        return *o;
    }

    // Optional because the engine needs its settings, which the constructor body fills in first.
    std::optional<Engine> m_engine;
};

class SplashPictureTest : public GameSceneTest, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(SplashPictureTest, TheAcceptButtonShowsItsColourInsideItsRectangle) {
    const ScreenSize screen = GetParam();
    Load("Splash");
    const Picture picture = TakePicture(*m_engine, screen);
    // The rectangle is worked out for the same screen size as the picture; with another size the
    // inside and outside counts would mean nothing.
    const ScreenRect button = *ScreenRectOf(Object("accept"), screen);
    const Color tint = Object("accept").GetComponent<Image>()->color;
    const Rgba green = FromUnit(tint.r, tint.g, tint.b);  // the white fixture sprite, tinted
    const auto isGreen = [&](const Rgba& c) { return c.Near(green, 4); };
    // Its label is white over the middle: the colour fills the rest of the rectangle.
    const Picture::Counts counts = picture.Count(button, isGreen);
    // More than 70% of the rectangle must be green: a button of 200 by 50 has 10000 pixels and
    // needs over 7000. The remainder is left for the label. Outside it not one pixel may match.
    EXPECT_GT(counts.inside, static_cast<int>(button.width * button.height * 0.7f));
    EXPECT_EQ(counts.outside, 0);
    // A point a tenth of the way in from the left at half height, clear of the label in the
    // middle.
    EXPECT_TRUE(
        picture.At(Vec2{button.x + button.width * 0.1f, button.y + button.height * 0.5f}).Near(green, 4));
}

// Two sizes are 16:9 and 800x600 is 4:3, so the layout is tried on a different shape as well as a
// different scale.
INSTANTIATE_TEST_SUITE_P(Screens, SplashPictureTest,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1920, 1080},
                                           ScreenSize{800, 600}),
                         [](const ::testing::TestParamInfo<ScreenSize>& run) {
                             return std::to_string(run.param.width) + "x" + std::to_string(run.param.height);
                         });

TEST_F(GameSceneTest, TexturesLostWithTheDeviceAreMadeAgainAndTheFrameLooksTheSame) {
    Load("Splash");
    SoftwareScreen screen({1280, 720});
    // The first draw fills the textures and the second must rasterise nothing, so any work counted
    // after the release below is due to the release. No engine frame runs between the draws, so
    // the scene itself stays the same.
    screen.Draw(*m_engine);
    ASSERT_EQ(screen.Draw(*m_engine).svgRasterisations, 0);
    const Picture before = screen.Pixels();

    screen.Drawer().ReleaseTextures();  // what the window does on SDL_RENDER_DEVICE_RESET
    const render::FrameStats& again = screen.Draw(*m_engine);
    EXPECT_GT(again.svgRasterisations, 0);
    EXPECT_GT(again.ttfRenders, 0);
    const Picture after = screen.Pixels();
    int changed = 0;
    // The tolerance is 0: the remade textures must give exactly the same pixels.
    for (int y = 0; y < after.Height(); ++y)
        for (int x = 0; x < after.Width(); ++x)
            if (!after.At(x, y).Near(before.At(x, y), 0)) ++changed;
    EXPECT_EQ(changed, 0);
}

TEST_F(GameSceneTest, ASizeChangeLetsGoOfTheLastSizesTexturesAtOnce) {
    Load("MainMenu");
    SoftwareScreen resized({1920, 1080});
    // Each of these sizes leaves the drawer holding textures, which the check for more than 0
    // bytes confirms; otherwise the comparison at the end could pass with nothing held.
    for (const ScreenSize size : {ScreenSize{1280, 720}, ScreenSize{844, 390}, ScreenSize{1600, 1000}}) {
        resized.Draw(*m_engine, size);
        EXPECT_GT(resized.Drawer().TextureBytes(), 0u);
    }
    resized.Draw(*m_engine, {1920, 1080});
    // This screen has only ever drawn at 1920x1080, so equal byte counts mean that nothing from
    // the three other sizes is still held.
    SoftwareScreen fresh({1920, 1080});
    fresh.Draw(*m_engine, {1920, 1080});
    EXPECT_EQ(resized.Drawer().TextureBytes(), fresh.Drawer().TextureBytes());
}

TEST_F(GameSceneTest, AScreenLargerThanATextureCanBeIsDrawnAtTheLargestSide) {
    // The small screen only supplies a renderer; DrawingSize just computes, so no picture of
    // 100000 by 100000 is made.
    SoftwareScreen screen({64, 64});
    const int side = render::LargestTextureSide(screen.Renderer());
    EXPECT_EQ(side, render::kDefaultLargestTextureSide);  // the software renderer names none
    const struct {
        // Each side is limited on its own: 2340x40000 keeps its width of 2340 and only the height
        // drops to the largest side, so the shape may change.
        ScreenSize output, drawn;
    } cases[] = {{{1280, 720}, {1280, 720}}, {{100000, 100000}, {side, side}}, {{2340, 40000}, {2340, side}}};
    for (const auto& c : cases) EXPECT_EQ(render::DrawingSize(screen.Renderer(), c.output), c.drawn);
}

}  // namespace
}  // namespace rr::test
