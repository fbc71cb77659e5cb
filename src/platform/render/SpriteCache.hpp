#pragma once
// Sprites: `sprites/NAME.svg` under the content folder, rasterised with SDL2_image at the pixel
// size they are drawn at and kept as textures per name and size, so a sprite drawn at the same
// size again costs no rasterisation. A drawing is stretched to the size asked for, as the
// drawer then stretches the texture over the rectangle it fills: each texture is covered to its
// edges.
//
// A sprite whose file is missing or cannot be read is drawn as the placeholder: the sprite
// `placeholder` if that can be drawn, else nothing (the drawer draws a magenta box with a cross).
// Each such sprite writes one error line naming it, the first time it is asked for.
//
// Sizes are pixels, rounded; below half a pixel nothing is drawn, and sides above kMaxSide are
// rasterised at kMaxSide (the texture is stretched). Textures not drawn for kKeptFrames frames
// are let go, those of large sprites sooner (kKeptFramesLarge).
//
// A large sprite can also be had in pieces (GetPiece): squares of kPieceSide pixels from its top
// left corner (those on the right and bottom edges smaller), each rasterised from the drawing's
// part under it, so that a drawer can rasterise and keep only the pieces on screen.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/engine/base/ScreenSize.hpp"
#include "platform/render/FrameStats.hpp"
#include "platform/render/SdlHandles.hpp"
#include "platform/render/TiedKeyLess.hpp"

namespace rr::render {

class SpriteCache {
public:
    static constexpr int kMaxSide = 4096;
    static constexpr std::uint64_t kKeptFrames = 120;
    /// A sprite drawn this large or larger (a full-screen ad, a backdrop) is let go sooner: after
    /// kKeptFramesLarge frames, so that it does not linger into the next screen.
    static constexpr long kLargeBytes = 1 << 20;
    static constexpr std::uint64_t kKeptFramesLarge = 15;
    static constexpr std::string_view kPlaceholder = "placeholder";
    static constexpr int kPieceSide = 256;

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

    /// One piece of a sprite drawn at `width` × `height` pixels (at most kMaxSide a side).
    struct Piece {
        int column = 0;
        int row = 0;
    };
    /// The texture of `piece` (rasterised on first use, counted in `stats`), to be stretched over
    /// its kPieceSide square (cut at the sprite's edges); null for a piece outside the sprite or a
    /// sprite that cannot be drawn (reported as Get reports it).
    SDL_Texture* GetPiece(std::string_view name, int width, int height, Piece piece, FrameStats& stats);
    /// The size to draw sprite `name` in pieces at when it covers `width` × `height` pixels: that
    /// size itself, or the size its pieces are kept at if that is a pixel off at most on each side.
    /// A large sprite moving by fractions of a pixel covers a pixel more or less from frame to
    /// frame; its pieces are then stretched by that pixel instead of all rasterised again.
    ScreenSize PieceSize(std::string_view name, int width, int height) const;
    /// Whether sprite `name` has a drawing that can be read (rasterising it may still fail).
    bool Drawable(std::string_view name);
    /// Pixels for a drawn side, as Get rounds it: 0 when it rounds to nothing (or is not a
    /// number), at most kMaxSide.
    static int Side(float pixels);

    /// Ends a frame: lets go of textures that have not been drawn for a while.
    void EndFrame();
    /// Lets go of every texture now (another scene is shown: little of the last one comes back).
    void LetGoOfAll() { m_textures.clear(); }
    /// The bytes of the textures kept now, four a pixel (counted, not kept: for checks).
    std::size_t Bytes() const;

private:
    static constexpr Piece kWhole{-1, -1};
    /// A sprite at a size, whole (column and row -1) or one piece of it.
    struct Key {
        std::string name;
        int width;
        int height;
        int column;
        int row;
    };
    struct KeyView {
        std::string_view name;
        int width;
        int height;
        int column;
        int row;
    };
    /// Keys and views in one order: by name, then size, then piece.
    struct KeyOrder {
        template <class K>
        static auto Tie(const K& k) {
            return std::tuple(std::string_view(k.name), k.width, k.height, k.column, k.row);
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
        float box[4] = {};          ///< the drawing's box: x, y, width, height in its units
        std::size_t bodyStart = 0;  ///< where the text after the root tag starts
    };

    /// The pixels of a sprite drawn at a size that one texture covers: the whole, or a piece.
    struct Area {
        int x;
        int y;
        int w;
        int h;
    };

    /// The texture, or null; `report` writes the error line for a sprite that cannot be drawn.
    SDL_Texture* Texture(std::string_view name, int width, int height, Piece piece, FrameStats& stats,
                         bool report);
    /// Texture's work for one not kept yet: rasterised, made a texture and kept.
    SDL_Texture* Build(std::string_view name, int width, int height, Piece piece, FrameStats& stats,
                       bool report);
    static Area AreaOf(int width, int height, Piece piece);
    /// The drawing as rasterised for `area` of the sprite at `width` × `height`, into m_drawingText.
    void WriteDrawingText(const Source& source, int width, int height, const Area& area);
    /// m_drawingText at the area's size; null, the sprite failed, when it cannot be rasterised.
    SurfacePtr Rasterise(std::string_view name, Source& source, const Area& area, FrameStats& stats,
                         bool report);
    /// The rasterised sprite as a texture (opaque ones in m_opaqueFormat); null, with an error
    /// line, when the renderer cannot make one.
    TexturePtr TextureOf(std::string_view name, SurfacePtr surface, const Area& area);
    Source& SourceOf(std::string_view name);
    /// Keeps `problem` for the sprite and reports it if asked and not reported before.
    void Fail(std::string_view name, Source& source, std::string problem, bool report);
    void Report(std::string_view name, const Source& source, bool report);

    SDL_Renderer& m_renderer;
    /// The pixel format an opaque sprite is kept in: that of what the software renderer draws
    /// on, so that drawing it is a copy of rows; unknown (kept as rasterised) on a GPU.
    Uint32 m_opaqueFormat;
    std::filesystem::path m_dir;
    std::map<Key, Entry, TiedKeyLess<KeyOrder>> m_textures;
    std::map<std::string, Source, std::less<>> m_sources;
    std::set<std::string, std::less<>> m_reported;
    std::string m_drawingText;  // the drawing as rasterised, storage kept
    std::uint64_t m_frame = 1;
};

}  // namespace rr::render
