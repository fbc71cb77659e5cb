#pragma once
// Sprites: `sprites/NAME.svg` under the content folder, rasterised with SDL2_image at the pixel
// size they are drawn at and kept as textures per name and size, so a sprite drawn at the same
// size again costs no rasterisation. SDL2_image keeps a drawing's aspect, fitting it inside the
// size asked for; the drawer stretches the texture over the rectangle it fills.
//
// A sprite whose file is missing or cannot be read is drawn as the placeholder: the sprite
// `placeholder` if that can be drawn, else nothing (the drawer draws a magenta box with a cross).
// Each such sprite writes one error line naming it, the first time it is asked for.
//
// Sizes are pixels, rounded; below half a pixel nothing is drawn, and sides above kMaxSide are
// rasterised at kMaxSide (the texture is stretched). Textures not drawn for kKeptFrames frames
// are let go.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/render/FrameStats.hpp"
#include "platform/render/SdlHandles.hpp"

namespace rr::render {

class SpriteCache {
public:
    static constexpr int kMaxSide = 4096;
    static constexpr std::uint64_t kKeptFrames = 120;
    static constexpr std::string_view kPlaceholder = "placeholder";

    /// Sprites from `spriteDir`, drawn with `renderer`, which must outlive the cache.
    SpriteCache(SDL_Renderer& renderer, std::filesystem::path spriteDir);

    /// What to draw for sprite `name` at `width` × `height` pixels.
    struct Lookup {
        SDL_Texture* texture = nullptr;  ///< the sprite or the placeholder sprite; null for neither
        bool placeholder = false;        ///< the sprite itself cannot be drawn
        bool empty = false;              ///< the size rounds to nothing: draw nothing at all
    };
    /// Rasterises on first use at that size (counted in `stats`).
    Lookup Get(std::string_view name, float width, float height, FrameStats& stats);

    /// Ends a frame: lets go of textures that have not been drawn for a while.
    void EndFrame();

private:
    struct Key {
        std::string name;
        int width;
        int height;
    };
    struct KeyView {
        std::string_view name;
        int width;
        int height;
    };
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const std::string_view an = a.name, bn = b.name;
            if (an != bn) return an < bn;
            if (a.width != b.width) return a.width < b.width;
            return a.height < b.height;
        }
    };
    struct Entry {
        TexturePtr texture;
        std::uint64_t lastUsed = 0;
    };
    /// A sprite's SVG text, read once; `problem` says why it cannot be drawn, once it cannot.
    struct Source {
        std::string svg;
        std::string problem;
    };

    /// The texture, or null; `report` writes the error line for a sprite that cannot be drawn.
    SDL_Texture* Texture(std::string_view name, int width, int height, FrameStats& stats, bool report);
    Source& SourceOf(std::string_view name);
    /// Keeps `problem` for the sprite and reports it if asked and not reported before.
    void Fail(std::string_view name, Source& source, std::string problem, bool report);
    void Report(std::string_view name, const Source& source, bool report);

    SDL_Renderer& m_renderer;
    std::filesystem::path m_dir;
    std::map<Key, Entry, KeyLess> m_textures;
    std::map<std::string, Source, std::less<>> m_sources;
    std::set<std::string, std::less<>> m_reported;
    std::uint64_t m_frame = 1;
};

}  // namespace rr::render
