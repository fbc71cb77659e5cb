// Sprites and texts as the renderer keeps them: a frame in which nothing changed rasterises no SVG
// and renders no text; a change costs only what changed; a sprite that cannot be drawn shows the
// placeholder and is named in one error line however often it is drawn; absurd sizes are guarded.

#include "platform/render/SpriteCache.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "PictureFixture.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/SceneLoader.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr::test {
namespace {

class SpriteCacheTest : public ::testing::Test {
protected:
    SpriteCacheTest() { Log::ClearCapture(); }

    void Load(const std::string& json) {
        SceneLoadResult loaded = SceneLoader(".").LoadText(json, "sprites.json", "Sprites", -1);
        if (!loaded) throw std::runtime_error(loaded.Error());
        m_engine.SetActiveScene(loaded.Take());
    }
    GameObject& Object(std::string_view id) { return *m_engine.ActiveScene()->FindById(id); }
    static std::vector<std::string> Errors() {
        std::vector<std::string> lines;
        for (const LogLine& line : Log::Captured())
            if (line.level == LogLevel::Error) lines.push_back(line.text);
        return lines;
    }

    Engine m_engine;
};

// A title, a two-line note and two sprites.
constexpr const char* kPanel = R"({"objects": [
  {"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"id": "panel", "name": "Panel", "components": [
      {"type": "RectTransform", "sizeDelta": [1200, 700]}, {"type": "Image", "sprite": "panel", "color": [0.2, 0.2, 0.3]}]},
    {"id": "title", "name": "Title", "components": [
      {"type": "RectTransform", "position": [0, 250], "sizeDelta": [1000, 100]}, {"type": "Text", "text": "Garage", "fontSize": 70}]},
    {"id": "note", "name": "Note", "components": [
      {"type": "RectTransform", "sizeDelta": [500, 200]},
      {"type": "Text", "text": "Buy the van to carry more passengers", "fontSize": 40}]},
    {"id": "button", "name": "Button", "components": [
      {"type": "RectTransform", "position": [0, -250], "sizeDelta": [300, 100]}, {"type": "Image", "sprite": "button"}]}
  ]}
]})";

TEST_F(SpriteCacheTest, ASteadyFrameRasterisesNothingAndRendersNoText) {
    Load(kPanel);
    SoftwareScreen screen({1280, 720});
    // The panel is 800 x 467 pixels: drawn in 256-pixel pieces, 4 across and 2 down.
    const int sprites = 4 * 2 + 1;
    render::FrameStats first = screen.Draw(m_engine);
    EXPECT_EQ(first.svgRasterisations, sprites);
    EXPECT_EQ(first.ttfRenders, 3) << "a line of the title and two of the note";
    EXPECT_EQ(first.texts, 2);
    EXPECT_EQ(first.textures, sprites);

    const render::FrameStats steady = screen.Draw(m_engine);
    EXPECT_EQ(steady.svgRasterisations, 0);
    EXPECT_EQ(steady.ttfRenders, 0);
    EXPECT_EQ(steady.texts, 2);
    EXPECT_EQ(steady.textures, sprites);

    // A new title is one line drawn; a new colour is only a tint.
    Object("title").GetComponent<Text>()->text = "Showroom";
    Object("note").GetComponent<Text>()->color = {1, 0.8f, 0};
    Object("panel").GetComponent<Image>()->color = {0.5f, 0.5f, 0.5f};
    render::FrameStats changed = screen.Draw(m_engine);
    EXPECT_EQ(changed.ttfRenders, 1);
    EXPECT_EQ(changed.svgRasterisations, 0);

    // A sprite drawn at a new size is rasterised once at it.
    Object("button").GetComponent<RectTransform>()->sizeDelta = {360, 120};
    changed = screen.Draw(m_engine);
    EXPECT_EQ(changed.svgRasterisations, 1);
    EXPECT_EQ(changed.ttfRenders, 0);
    changed = screen.Draw(m_engine);
    EXPECT_EQ(changed.svgRasterisations, 0);
    EXPECT_EQ(changed.ttfRenders, 0);
}

TEST_F(SpriteCacheTest, ALargeSpriteIsRasterisedInPiecesAndOnlyThoseOnScreen) {
    // 2400 x 1200 canvas units over a 1920 x 1080 screen (one pixel a unit), its middle at the
    // screen's top right corner: the quarter on screen is 1200 x 600 pixels, pieces 5 by 3 of
    // the sprite's 10 by 5.
    Load(R"({"objects": [{"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"id": "panel", "name": "Panel", "components": [
        {"type": "RectTransform", "anchor": [1, 1], "sizeDelta": [2400, 1200]},
        {"type": "Image", "sprite": "panel", "color": [0.2, 0.6, 0.4]}]}]}]})");
    SoftwareScreen screen({1920, 1080});
    const render::FrameStats& first = screen.Draw(m_engine);
    EXPECT_EQ(first.svgRasterisations, 5 * 3);
    EXPECT_EQ(first.textures, 5 * 3);
    EXPECT_EQ(screen.Draw(m_engine).svgRasterisations, 0);

    // The pieces meet without a seam: the tinted panel covers exactly its quarter of the screen.
    const Rgba tint = FromUnit(0.2f, 0.6f, 0.4f);  // the white fixture sprite, tinted
    const Picture picture = screen.Pixels();
    const Picture::Counts counts =
        picture.Count({720, 0, 1200, 600}, [&](const Rgba& c) { return c.Near(tint, 3); });
    EXPECT_EQ(counts.inside, 1200 * 600);
    EXPECT_EQ(counts.outside, 0);
}

TEST_F(SpriteCacheTest, ALargeSpriteMovingByFractionsOfAPixelKeepsItsPieces) {
    // As the last test's panel, but half a unit wider: at x 0 it covers 2400 pixels, moved by half
    // a pixel 2401. Its pieces are stretched by that pixel rather than all rasterised again; two
    // pixels more is a new size.
    Load(R"({"objects": [{"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"id": "panel", "name": "Panel", "components": [
        {"type": "RectTransform", "anchor": [1, 1], "sizeDelta": [2400.5, 1200]},
        {"type": "Image", "sprite": "panel", "color": [0.2, 0.6, 0.4]}]}]}]})");
    SoftwareScreen screen({1920, 1080});
    EXPECT_EQ(screen.Draw(m_engine).svgRasterisations, 5 * 3);
    RectTransform& panel = *Object("panel").GetComponent<RectTransform>();
    for (const float x : {0.5f, 0.0f, 0.5f}) {
        panel.position = {x, 0};
        EXPECT_EQ(screen.Draw(m_engine).svgRasterisations, 0) << "at x " << x;
        const Picture::Counts counts = screen.Pixels().Count(
            {720, 0, 1200, 600}, [&](const Rgba& c) { return c.Near(FromUnit(0.2f, 0.6f, 0.4f), 3); });
        EXPECT_EQ(counts.inside, 1200 * 600) << "at x " << x;
        EXPECT_EQ(counts.outside, 0) << "at x " << x;
    }
    panel.sizeDelta = {2403, 1200};
    EXPECT_EQ(screen.Draw(m_engine).svgRasterisations, 5 * 3);
}

// --- sprites that cannot be drawn ---------------------------------------------------------------

constexpr Rgba kPlaceholderSprite{0, 200, 200};  // tests/fixtures/render/sprites/placeholder.svg
constexpr Rgba kMagenta{255, 0, 255};

struct MissingCase {
    const char* name;
    const char* sprite;
    bool placeholderSprite;  // the content has a `placeholder` sprite
    Rgba drawn;
    const char* line;  // the one error line
};
void PrintTo(const MissingCase& c, std::ostream* out) {
    *out << c.name;
}

class MissingSpriteTest : public SpriteCacheTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingSpriteTest, ThePlaceholderIsDrawnAndTheSpriteNamedOnce) {
    const MissingCase& c = GetParam();
    Load(std::string(
             R"({"objects": [{"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"id": "image", "name": "Image", "components": [
        {"type": "RectTransform", "sizeDelta": [600, 400]}, {"type": "Image", "sprite": ")") +
         c.sprite + R"(", "color": [0.1, 0.9, 0.1]}]}]}]})");
    const TempFolder bare;  // content without a placeholder sprite
    std::filesystem::create_directories(bare.Path() / "sprites");
    SoftwareScreen screen({1920, 1080}, c.placeholderSprite ? kRenderFixtures : bare.Path());
    for (int i = 0; i < 3; ++i) screen.Draw(m_engine);
    const Picture picture = screen.Pixels();
    // Off the cross's diagonals: the image is 660..1260 x 340..740.
    EXPECT_TRUE(picture.At(960, 400).Near(c.drawn, 3)) << picture.At(960, 400);
    EXPECT_EQ(Errors(), std::vector<std::string>{c.line});
}

INSTANTIATE_TEST_SUITE_P(
    Sprites, MissingSpriteTest,
    ::testing::Values(
        MissingCase{"MissingFile", "nosuch", true, kPlaceholderSprite,
                    "render: sprite \"nosuch\" cannot be drawn: there is no file sprites/nosuch.svg; a "
                    "placeholder is drawn in its place"},
        MissingCase{"MissingFileAndPlaceholder", "nosuch", false, kMagenta,
                    "render: sprite \"nosuch\" cannot be drawn: there is no file sprites/nosuch.svg; a "
                    "placeholder is drawn in its place"},
        MissingCase{
            "NotAnSvg", "broken", true, kPlaceholderSprite,
            "render: sprite \"broken\" cannot be drawn: sprites/broken.svg is not an SVG drawing with a size "
            "(a viewBox, or a width and a height); a placeholder is drawn in its place"},
        MissingCase{
            "AnSvgWithoutASize", "unsized", true, kPlaceholderSprite,
            "render: sprite \"unsized\" cannot be drawn: sprites/unsized.svg is not an SVG drawing with a "
            "size (a viewBox, or a width and a height); a placeholder is drawn in its place"},
        MissingCase{"ANameThatIsAPath", "../sprites/button", true, kPlaceholderSprite,
                    "render: sprite \"../sprites/button\" cannot be drawn: its name is not a file name of "
                    "sprites/; a placeholder is drawn in its place"}),
    [](const ::testing::TestParamInfo<MissingCase>& run) { return std::string(run.param.name); });

TEST_F(SpriteCacheTest, AbsurdSizesDrawNothingOrAreClamped) {
    struct Case {
        float side;  // canvas units
        int rasterised;
    };
    // An immense one is rasterised as a sprite of kMaxSide a side, stretched: only the piece
    // under the screen (a speck of it, at the middle).
    const Case cases[] = {{0.0f, 0}, {0.5f, 0}, {-50.0f, 0}, {std::nanf(""), 0}, {1e30f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Load(R"({"objects": [{"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [
          {"id": "image", "name": "Image", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "panel"}]}]}]})");
        Object("image").GetComponent<RectTransform>()->sizeDelta = {c.side, c.side};
        SoftwareScreen screen({320, 200});  // a canvas scale of 0.18
        EXPECT_EQ(screen.Draw(m_engine).svgRasterisations, c.rasterised);
        EXPECT_EQ(screen.Draw(m_engine).svgRasterisations, 0);
    }
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace rr::test
