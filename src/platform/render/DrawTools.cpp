#include "platform/render/DrawTools.hpp"

#include <cmath>

namespace rr::render {

void DrawTools::Sprite(std::string_view name, const ScreenRect& drawn, Tint tint, double angle) {
    // Rasterised at the pixels it will cover, so it is not stretched by a pixel.
    const ScreenRect rect = angle == 0.0 ? PixelRect(drawn) : drawn;
    const SpriteCache::Lookup sprite = sprites.Get(name, rect.width, rect.height, painter.Stats());
    if (sprite.empty) return;
    if (sprite.texture) {
        // The placeholder keeps its own colours: it has to stand out.
        painter.Texture(*sprite.texture, rect, sprite.placeholder ? Tint{255, 255, 255, tint.a} : tint,
                        angle);
        return;
    }
    painter.Fill(rect, {kPlaceholderColour.r, kPlaceholderColour.g, kPlaceholderColour.b, tint.a});
    painter.Cross(rect, {255, 255, 255, tint.a});
}

void DrawTools::Image(std::string_view sprite, const ScreenRect& rect, Tint tint, double angle) {
    if (!sprite.empty()) {
        Sprite(sprite, rect, tint, angle);
        return;
    }
    if (rect.width > 0.0f && rect.height > 0.0f) painter.Fill(rect, tint);
}

void DrawTools::Text(const TextRequest& request, const ScreenRect& rect, Tint tint) {
    const TextImage* image = texts.Get(request, painter.Stats());
    if (!image) return;
    const float width = static_cast<float>(image->width), height = static_cast<float>(image->height);
    // Whole pixels keep the glyphs as SDL_ttf drew them.
    const ScreenRect at{std::round(rect.x + (rect.width - width) * 0.5f),
                        std::round(rect.y + (rect.height - height) * 0.5f), width, height};
    painter.Text(*image->texture, at, tint);
}

}  // namespace rr::render
