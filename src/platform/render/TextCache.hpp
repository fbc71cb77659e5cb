#pragma once
// Texts as textures. A text is laid out by the text package exactly as it is measured (the same
// font, size, box, wrapping and overflow, in canvas units), then each of its lines is drawn with
// SDL_ttf at the size the canvas scale gives and the lines are put together in one texture: the
// lines centred on each other, one measured line height (scaled) apart, the whole centred in the
// rectangle it is drawn in. The texture is white and tinted when drawn, so a colour change costs
// nothing.
//
// A text of ordinary size (at most kWholePixels, no side longer than the renderer's largest
// texture side) is rasterised whole, wherever it is drawn. A larger one (a page of text, a line
// of thousands of characters) is rasterised only where it lies on screen: the lines that cross
// the screen, each cut to the characters over it, in a texture no larger than the screen. That
// part is made again when the text moves.
//
// Textures are kept per text, font, measured size, drawn size and layout settings, so a text that
// does not change costs no SDL_ttf call; those not drawn for kKeptFrames frames are let go, those
// of kLargeBytes or more after kKeptFramesLarge (a countdown leaves a trail of them behind for a
// moment), and while the textures kept come to more than kBudgetBytes the least recently drawn go
// first.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/engine/ui/UiLayout.hpp"
#include "platform/render/FrameStats.hpp"
#include "platform/render/SdlHandles.hpp"
#include "platform/render/TiedKeyLess.hpp"
#include "platform/text/TextLayout.hpp"

namespace rr {
class Font;
}

namespace rr::render {

struct TextRequest {
    std::string_view text;  ///< UTF-8
    std::string_view font;  ///< a FontLibrary name
    int size = 32;          ///< the font size the text is measured at, canvas pixels
    float scale = 1.0f;     ///< screen pixels per canvas pixel
    LayoutSettings settings;
};

/// Where a text is drawn: centred in `rect` on a target of `screen` pixels.
struct TextPlace {
    ScreenRect rect;
    ScreenSize screen;
};

/// A drawn text: the texture of the part of it that shows and where that goes.
struct TextImage {
    SDL_Texture* texture = nullptr;  ///< null when nothing of it shows (no font, no lines, off screen)
    ScreenRect at;                   ///< the texture's rectangle, whole screen pixels
    int width = 0;                   ///< the whole text's size in screen pixels (0: nothing to draw)
    int height = 0;
};

class TextCache {
public:
    static constexpr std::uint64_t kKeptFrames = 120;
    static constexpr std::size_t kLargeBytes = std::size_t{1} << 20;
    static constexpr std::uint64_t kKeptFramesLarge = 15;
    static constexpr std::size_t kBudgetBytes = std::size_t{64} << 20;
    static constexpr long long kWholePixels = 1LL << 22;

    /// Draws with `renderer`, which must outlive the cache; texts larger than `wholePixels` are
    /// rasterised only where they show.
    explicit TextCache(SDL_Renderer& renderer, long long wholePixels = kWholePixels);

    /// The text drawn at `place`: its image, rasterised now if it has none there yet (its SDL_ttf
    /// calls counted in `stats`). The texture stays valid until EndFrame.
    TextImage Get(const TextRequest& request, const TextPlace& place, FrameStats& stats);

    /// Ends a frame: lets go of the textures of texts not drawn for a while, and of the least
    /// recently drawn while the cache holds more than kBudgetBytes.
    void EndFrame();
    /// Lets go of every text's texture now.
    void LetGoOfAll();

    /// The bytes of the textures kept now.
    std::size_t Bytes() const { return m_bytes; }
    /// The largest texture side of the renderer.
    int MaxSide() const { return m_maxSide; }

    /// The font size a text measured at `size` is drawn at on a canvas of `scale`; 0 for none.
    static int PixelSize(int size, float scale);

private:
    struct Key {
        std::string text;
        std::string font;
        int size;
        int pixelSize;
        LayoutSettings settings;
    };
    struct KeyView {
        std::string_view text;
        std::string_view font;
        int size;
        int pixelSize;
        LayoutSettings settings;
    };
    /// Keys and views in one order.
    struct KeyOrder {
        template <class K>
        static auto Tie(const K& k) {
            return std::make_tuple(std::string_view(k.text), std::string_view(k.font), k.size, k.pixelSize,
                                   k.settings.boxWidth, k.settings.boxHeight, k.settings.wordWrapping,
                                   static_cast<int>(k.settings.overflowMode));
        }
    };
    /// A rectangle of the whole text's pixels, from its top left corner.
    struct Window {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Window&) const = default;
    };
    struct Entry {
        int width = 0;  ///< the whole text, screen pixels
        int height = 0;
        bool whole = true;  ///< rasterised whole, not where it shows
        TexturePtr texture;
        bool rasterised = false;  ///< `texture` is what `part` gives (null when that failed)
        Window part;              ///< what `texture` holds
        std::size_t bytes = 0;    ///< of `texture`
        std::uint64_t lastUsed = 0;
    };
    /// The fonts a text is measured and drawn in; null when it has none.
    struct Fonts {
        const Font* measured = nullptr;
        const Font* drawn = nullptr;
    };

    Fonts FontsOf(const TextRequest& request, int pixelSize);
    /// The size of the whole text in screen pixels, laid out.
    void Measure(const TextRequest& request, int pixelSize, Entry& entry);
    /// Rasterises the part `window` of the text into `entry`.
    void Rasterise(const TextRequest& request, int pixelSize, Window window, Entry& entry, FrameStats& stats);
    void Forget(Entry& entry);

    SDL_Renderer& m_renderer;
    long long m_wholePixels;
    int m_maxSide;
    std::map<Key, Entry, TiedKeyLess<KeyOrder>> m_entries;
    TextLayout m_layout;  // reused for every text drawn
    std::size_t m_bytes = 0;
    std::uint64_t m_frame = 1;
};

}  // namespace rr::render
