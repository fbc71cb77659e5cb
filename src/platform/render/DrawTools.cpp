/*
 * Turns requests for sprites, images and texts into painter calls, with the textures coming from
 * the caches. Sprite draws a large upright sprite through Pieces and any other as one texture,
 * with a placeholder when it cannot be drawn. The painter's frame statistics go along with each
 * cache fetch.
 */
#include "platform/render/DrawTools.hpp"

#include <algorithm>
#include <cmath>

namespace rr::render {

void DrawTools::Sprite(std::string_view name, const ScreenRect& drawn, Tint tint, double angle) {
    // Rasterised at the pixels it will cover, so it is not stretched by a pixel (but for a large
    // sprite's pieces, kept while it moves: SpriteCache::PieceSize).
    const ScreenRect rect = angle == 0.0 ? PixelRect(drawn) : drawn;
    constexpr float kPiece = static_cast<float>(SpriteCache::kPieceSide);
    // Turned sprites stay whole because Pieces works with upright rectangles only. A name that is
    // not drawable also goes on to Get below, which leads to the placeholder.
    if (angle == 0.0 && (rect.width > kPiece || rect.height > kPiece) && sprites.Drawable(name)) {
        Pieces(name, rect, tint);
        return;
    }
    const SpriteCache::Lookup sprite = sprites.Get(name, rect.width, rect.height, painter.Stats());
    if (sprite.empty) return;
    if (sprite.texture) {
        // The placeholder keeps its own colours: it has to stand out.
        painter.Texture(*sprite.texture, rect, sprite.placeholder ? Tint{255, 255, 255, tint.a} : tint,
                        angle);
        return;
    }
    // Neither the sprite nor a placeholder texture is there, so a crossed rectangle stands in. It
    // keeps the tint's alpha and so fades with its element.
    painter.Fill(rect, {kPlaceholderColour.r, kPlaceholderColour.g, kPlaceholderColour.b, tint.a});
    painter.Cross(rect, {255, 255, 255, tint.a});
}

void DrawTools::Pieces(std::string_view name, const ScreenRect& rect, Tint tint) {
    // Has to come before the divisions by the piece size below.
    if (SpriteCache::Side(rect.width) == 0 || SpriteCache::Side(rect.height) == 0) return;
    const ScreenSize size =
        sprites.PieceSize(name, SpriteCache::Side(rect.width), SpriteCache::Side(rect.height));
    const int width = size.width, height = size.height;
    // Past kMaxSide a side (or a pixel off the size its pieces are kept at) the pieces are
    // stretched as a whole sprite would be.
    const float stretchX = rect.width / static_cast<float>(width),
                stretchY = rect.height / static_cast<float>(height);
    const float pieceX = static_cast<float>(SpriteCache::kPieceSide) * stretchX;
    const float pieceY = static_cast<float>(SpriteCache::kPieceSide) * stretchY;
    // Rounds up so that a partial last piece counts. If kPieceSide were 512, a width of 1100 would
    // give 3 columns.
    const int columns = (width + SpriteCache::kPieceSide - 1) / SpriteCache::kPieceSide;
    const int rows = (height + SpriteCache::kPieceSide - 1) / SpriteCache::kPieceSide;
    const auto index = [](float at, float side, int count) {
        // Clamped while still a float, so a far-off position cannot overflow the int.
        return static_cast<int>(std::clamp(std::floor(at / side), 0.0f, static_cast<float>(count - 1)));
    };
    // The columns under the screen's left and right edges. With 3 columns of 512, a sprite at x
    // -600 on a screen 1280 wide starts at column 1, and its end, 3, is clamped to 2. A sprite
    // wholly off screen is clamped to an edge column.
    const int c0 = index(-rect.x, pieceX, columns),
              c1 = index(static_cast<float>(screen.width) - rect.x, pieceX, columns);
    const int r0 = index(-rect.y, pieceY, rows),
              r1 = index(static_cast<float>(screen.height) - rect.y, pieceY, rows);
    for (int row = r0; row <= r1; ++row) {
        for (int column = c0; column <= c1; ++column) {
            SDL_Texture* piece = sprites.GetPiece(name, width, height, {column, row}, painter.Stats());
            // A missing piece leaves a gap while the others are still drawn.
            if (!piece) continue;
            const float x = rect.x + pieceX * static_cast<float>(column),
                        y = rect.y + pieceY * static_cast<float>(row);
            // Cuts the last column and row at the sprite's edge: of 1100 pixels the third piece
            // covers 76, not 512.
            const float right = std::min(rect.x + rect.width, x + pieceX),
                        bottom = std::min(rect.y + rect.height, y + pieceY);
            painter.Texture(*piece, {x, y, right - x, bottom - y}, tint);
        }
    }
}

void DrawTools::Image(std::string_view sprite, const ScreenRect& rect, Tint tint, double angle) {
    if (!sprite.empty()) {
        Sprite(sprite, rect, tint, angle);
        return;
    }
    if (rect.width > 0.0f && rect.height > 0.0f) painter.Fill(rect, tint);
}

void DrawTools::Text(const TextRequest& request, const ScreenRect& rect, Tint tint) {
    const TextImage image = texts.Get(request, {rect, screen}, painter.Stats());
    // The cache gives the place to draw at along with the texture; without a texture nothing is
    // drawn.
    if (image.texture) painter.Text(*image.texture, image.at, tint);
}

}  // namespace rr::render
