#pragma once
// Texts as textures. A text is laid out by the text package exactly as it is measured (the same
// font, size, box, wrapping and overflow, in canvas units), then each of its lines is drawn with
// SDL_ttf at the size the canvas scale gives and the lines are put together in one texture: the
// lines centred on each other, one measured line height (scaled) apart. The texture is white and
// tinted when drawn, so a colour change costs nothing.
//
// Textures are kept per text, font, measured size, drawn size and layout settings, so a text that
// does not change costs no SDL_ttf call; those not drawn for kKeptFrames frames are let go (a
// countdown leaves a trail of them behind for a moment).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/render/FrameStats.hpp"
#include "platform/render/SdlHandles.hpp"
#include "platform/text/TextLayout.hpp"

namespace rr::render {

struct TextRequest {
    std::string_view text;  ///< UTF-8
    std::string_view font;  ///< a FontLibrary name
    int size = 32;          ///< the font size the text is measured at, canvas pixels
    float scale = 1.0f;     ///< screen pixels per canvas pixel
    LayoutSettings settings;
};

/// A drawn text: its texture and size in screen pixels.
struct TextImage {
    TexturePtr texture;  ///< null when there is nothing to draw (no font, no lines)
    int width = 0;
    int height = 0;
};

class TextCache {
public:
    static constexpr std::uint64_t kKeptFrames = 120;

    explicit TextCache(SDL_Renderer& renderer) : m_renderer(renderer) {}

    /// The text's image, drawn now if it has none yet (its SDL_ttf calls counted in `stats`);
    /// nullptr when the text is empty or too small to draw. Valid until EndFrame.
    const TextImage* Get(const TextRequest& request, FrameStats& stats);

    /// Ends a frame: lets go of the textures of texts not drawn for a while.
    void EndFrame();
    /// Lets go of every text's texture now.
    void LetGoOfAll() { m_entries.clear(); }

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
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return Tie(a) < Tie(b);
        }
        template <class K>
        static auto Tie(const K& k) {
            return std::make_tuple(std::string_view(k.text), std::string_view(k.font), k.size, k.pixelSize,
                                   k.settings.boxWidth, k.settings.boxHeight, k.settings.wordWrapping,
                                   static_cast<int>(k.settings.overflowMode));
        }
    };
    struct Entry {
        TextImage image;
        std::uint64_t lastUsed = 0;
    };

    TextImage Draw(const TextRequest& request, int pixelSize, FrameStats& stats);

    SDL_Renderer& m_renderer;
    std::map<Key, Entry, KeyLess> m_entries;
    TextLayout m_layout;  // reused for every text drawn
    std::uint64_t m_frame = 1;
};

}  // namespace rr::render
