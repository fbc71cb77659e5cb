// Texts too large to keep whole: only what lies on screen is rasterised, in textures no larger
// than the screen, and it looks as the whole text drawn there would; the cache's textures stay
// within their byte budget however many large texts are drawn.

#include "platform/render/TextCache.hpp"

#include <gtest/gtest.h>

#include <string>

#include "PictureFixture.hpp"
#include "platform/render/Painter.hpp"
#include "platform/text/FontLibrary.hpp"

namespace rr::test {
namespace {

/// A software renderer on a surface of its own, a painter and a text cache drawing on it.
class TextScreen {
public:
    explicit TextScreen(ScreenSize size, long long wholePixels = render::TextCache::kWholePixels)
        : m_size(size),
          m_surface(SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888)),
          m_renderer(m_surface ? SDL_CreateSoftwareRenderer(m_surface.get()) : nullptr) {
        if (!m_renderer) throw std::runtime_error(SDL_GetError());
        m_painter.emplace(*m_renderer);
        m_texts.emplace(*m_renderer, wholePixels);
    }

    /// Draws `request` centred in `rect` in white on black, as a frame.
    render::TextImage Draw(const render::TextRequest& request, const ScreenRect& rect) {
        m_painter->BeginFrame(m_stats, nullptr);
        m_painter->Clear({0, 0, 0, 255});
        const render::TextImage image = m_texts->Get(request, {rect, m_size}, m_stats);
        if (image.texture) m_painter->Text(*image.texture, image.at, {255, 255, 255, 255});
        SDL_RenderFlush(m_renderer.get());
        m_texts->EndFrame();
        return image;
    }
    Picture Pixels() const { return Picture(m_surface.get()); }
    render::TextCache& Texts() { return *m_texts; }
    const render::FrameStats& Stats() const { return m_stats; }

private:
    ScreenSize m_size;
    std::unique_ptr<SDL_Surface, SurfaceFree> m_surface;
    render::RendererPtr m_renderer;
    std::optional<render::Painter> m_painter;
    std::optional<render::TextCache> m_texts;  // before the renderer goes
    render::FrameStats m_stats;
};

/// Words of a few letters with spaces, `bytes` long.
std::string Words(std::size_t bytes) {
    std::string text;
    text.reserve(bytes);
    for (std::size_t i = 0; text.size() < bytes; ++i)
        text += (i % 7 == 6) ? ' ' : static_cast<char>('a' + i % 26);
    return text;
}

struct HugeText {
    const char* name;
    std::size_t bytes;
    bool wrapped;  // in a box of the screen's width, else one line
};

class HugeTextTest : public ::testing::TestWithParam<HugeText> {};

TEST_P(HugeTextTest, OnlyWhatIsOnScreenIsRasterisedInATextureNoLargerThanTheScreen) {
    const HugeText& c = GetParam();
    const ScreenSize size{1280, 720};
    TextScreen screen(size);
    const std::string text = Words(c.bytes);
    LayoutSettings settings;
    settings.wordWrapping = c.wrapped;
    settings.boxWidth = 1200.0f;
    settings.boxHeight = 160.0f;
    const render::TextRequest request{text, FontLibrary::kDefaultFont, 110, 2.0f / 3.0f, settings};
    const ScreenRect title{40.0f, 200.0f, 1200.0f, 107.0f};

    const render::TextImage image = screen.Draw(request, title);
    ASSERT_NE(image.texture, nullptr);
    EXPECT_TRUE(image.width > size.width || image.height > size.height)
        << "the text is not larger than the screen";
    int width = 0, height = 0;
    SDL_QueryTexture(image.texture, nullptr, nullptr, &width, &height);
    EXPECT_LE(width, size.width);
    EXPECT_LE(height, size.height);
    EXPECT_LE(screen.Texts().Bytes(), 4u * size.width * size.height);
    // The lines crossing the screen, at 73 pixels a line: a few more than ten.
    EXPECT_LE(screen.Stats().ttfRenders, 12);
    // The texture lies on the screen, and the text shows on it.
    EXPECT_GE(image.at.x, 0.0f);
    EXPECT_GE(image.at.y, 0.0f);
    EXPECT_LE(image.at.x + image.at.width, static_cast<float>(size.width));
    EXPECT_LE(image.at.y + image.at.height, static_cast<float>(size.height));
    const Picture picture = screen.Pixels();
    const auto lit = [](const Rgba& p) { return p.r > 128; };
    EXPECT_GT(picture.Count({0.0f, 0.0f, 1280.0f, 720.0f}, lit).inside, 2000);

    // Drawn again where it is, it costs nothing.
    screen.Draw(request, title);
    EXPECT_EQ(screen.Stats().ttfRenders, 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, HugeTextTest,
                         ::testing::Values(HugeText{"TenThousandWrapped", 10'000, true},
                                           HugeText{"FiftyThousandOnOneLine", 50'000, false},
                                           HugeText{"OneMebibyteWrapped", std::size_t{1} << 20, true},
                                           HugeText{"OneMebibyteOnOneLine", std::size_t{1} << 20, false}),
                         [](const ::testing::TestParamInfo<HugeText>& run) { return run.param.name; });

// The same text past the screen's top left corner, once rasterised whole and once only where it
// shows: the screens match but for a pixel's slip of a glyph at the cut.
TEST(TextCacheTest, ATextDrawnOnlyWhereItShowsLooksAsTheWholeTextDrawnThere) {
    const ScreenSize size{640, 360};
    const std::string text = "Turn left at the next junction\nand give way to the traffic\non the roundabout";
    const render::TextRequest request{text, FontLibrary::kDefaultFont, 60, 1.0f, {}};
    const ScreenRect rect{-300.0f, -40.0f, 700.0f, 240.0f};
    TextScreen whole(size), part(size, 0);
    const render::TextImage all = whole.Draw(request, rect);
    const render::TextImage shown = part.Draw(request, rect);
    ASSERT_NE(all.texture, nullptr);
    ASSERT_NE(shown.texture, nullptr);
    EXPECT_EQ(all.width, shown.width);
    EXPECT_EQ(all.height, shown.height);
    EXPECT_LT(shown.at.width, static_cast<float>(all.width));

    const Picture a = whole.Pixels(), b = part.Pixels();
    int lit = 0, differ = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            if (a.At(x, y).r > 128) ++lit;
            if (!a.At(x, y).Near(b.At(x, y), 96)) ++differ;
        }
    EXPECT_GT(lit, 1000);
    EXPECT_LT(differ, lit / 50) << differ << " of " << lit << " lit pixels differ";

    // Moved, the part shown is rasterised again; the whole text is not.
    const ScreenRect moved{rect.x + 50.0f, rect.y, rect.width, rect.height};
    whole.Draw(request, moved);
    EXPECT_EQ(whole.Stats().ttfRenders, 0);
    part.Draw(request, moved);
    EXPECT_GT(part.Stats().ttfRenders, 0);
}

TEST(TextCacheTest, LargeTextsDrawnOneAfterAnotherStayWithinTheBudget) {
    // Texts of about 8 MB each, whole: without a budget the sixteen frames' would all be kept.
    TextScreen screen({1920, 1080});
    LayoutSettings settings;
    settings.boxWidth = 1500.0f;
    std::size_t most = 0;
    for (int i = 0; i < 16; ++i) {
        const std::string text = std::to_string(i) + " " + Words(2000);
        const render::TextImage image = screen.Draw({text, FontLibrary::kDefaultFont, 40, 1.0f, settings},
                                                    {0.0f, 0.0f, 1920.0f, 1080.0f});
        ASSERT_NE(image.texture, nullptr);
        const std::size_t bytes = 4u * static_cast<std::size_t>(image.width) * image.height;
        EXPECT_GT(bytes, 6u << 20);
        most = std::max(most, screen.Texts().Bytes());
        EXPECT_LE(screen.Texts().Bytes(), render::TextCache::kBudgetBytes + bytes) << "after text " << i;
    }
    EXPECT_GT(most, render::TextCache::kBudgetBytes / 2);  // kept until the budget is reached
    screen.Texts().LetGoOfAll();
    EXPECT_EQ(screen.Texts().Bytes(), 0u);
}

}  // namespace
}  // namespace rr::test
