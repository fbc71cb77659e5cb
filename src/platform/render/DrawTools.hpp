#pragma once
// What every part of a frame draws with: the painter, the sprite and text caches, and the real
// time the frame is drawn at.

#include <string_view>

#include "platform/engine/ui/UiLayout.hpp"
#include "platform/render/Painter.hpp"
#include "platform/render/SpriteCache.hpp"
#include "platform/render/TextCache.hpp"

namespace rr::render {

struct DrawTools {
    /// Drawn where a sprite cannot be, when the `placeholder` sprite cannot be either.
    static constexpr Tint kPlaceholderColour{255, 0, 255, 255};

    Painter& painter;
    SpriteCache& sprites;
    TextCache& texts;
    double now = 0.0;   ///< real seconds on the engine's clock
    ScreenSize screen;  ///< the render target's pixels: what lies outside is not rasterised

    /// Sprite `name` stretched over `rect`, tinted, turned `angle` degrees clockwise about its
    /// centre; the placeholder where the sprite cannot be drawn. A sprite larger than a piece
    /// (SpriteCache::kPieceSide) that is not turned is drawn in pieces, only those on screen.
    void Sprite(std::string_view name, const ScreenRect& rect, Tint tint, double angle = 0.0);
    /// An image: its sprite, or, without one, a plain rectangle in its tint.
    void Image(std::string_view sprite, const ScreenRect& rect, Tint tint, double angle = 0.0);
    /// A text centred in `rect` (its lines centred on each other), tinted.
    void Text(const TextRequest& request, const ScreenRect& rect, Tint tint);

private:
    /// The pieces of sprite `name` over the whole-pixel rectangle `rect` that lie on screen.
    void Pieces(std::string_view name, const ScreenRect& rect, Tint tint);
};

}  // namespace rr::render
