#include "platform/render/Painter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/SdlHandles.hpp"

namespace rr::render {
namespace {

std::uint8_t Channel(float v) {
    if (!(v > 0.0f)) return 0;  // NaN too
    return static_cast<std::uint8_t>(std::lround(std::min(v, 1.0f) * 255.0f));
}

/// Whole pixels: SDL's software renderer would cut the edges of a fractional rectangle its own way.
SDL_FRect Snapped(const ScreenRect& r) {
    const ScreenRect p = PixelRect(r);
    return {p.x, p.y, p.width, p.height};
}

SDL_FRect ToSdl(const ScreenRect& r) {
    return {r.x, r.y, r.width, r.height};
}

}  // namespace

ScreenRect PixelRect(const ScreenRect& r) {
    // Pixel i is inside when its centre i + 0.5 is: x <= i + 0.5 < x + width.
    const float left = std::ceil(r.x - 0.5f), top = std::ceil(r.y - 0.5f);
    const float right = std::ceil(r.x + r.width - 0.5f), bottom = std::ceil(r.y + r.height - 0.5f);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

Tint TintOf(const Color& c, float alpha) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)};
}

void Painter::BeginFrame(FrameStats& stats, DrawList* record) {
    stats = {};
    m_stats = &stats;
    m_record = record;
    if (m_record) m_record->clear();
}

void Painter::Clear(Tint colour) {
    SDL_SetRenderDrawBlendMode(&m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&m_renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderClear(&m_renderer);
}

void Painter::Fill(const ScreenRect& rect, Tint colour) {
    if (colour.a == 0) return;
    // An opaque colour blended gives the very pixels it gives written, at a fraction of the cost.
    SDL_SetRenderDrawBlendMode(&m_renderer, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(&m_renderer, colour.r, colour.g, colour.b, colour.a);
    const SDL_FRect r = Snapped(rect);
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    SDL_RenderFillRectF(&m_renderer, &r);
    ++m_stats->rects;
    Record(DrawCall::Kind::Fill, nullptr, r, colour, 0.0);
}

void Painter::Cross(const ScreenRect& rect, Tint colour) {
    SDL_SetRenderDrawBlendMode(&m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(&m_renderer, colour.r, colour.g, colour.b, colour.a);
    const SDL_FRect r = Snapped(rect);
    if (r.w < 1.0f || r.h < 1.0f) return;
    const float right = r.x + r.w - 1.0f, bottom = r.y + r.h - 1.0f;
    SDL_RenderDrawLineF(&m_renderer, r.x, r.y, right, bottom);
    SDL_RenderDrawLineF(&m_renderer, right, r.y, r.x, bottom);
    ++m_stats->rects;
    Record(DrawCall::Kind::Cross, nullptr, r, colour, 0.0);
}

void Painter::Texture(SDL_Texture& texture, const ScreenRect& rect, Tint tint, double angle) {
    if (Copy(DrawCall::Kind::Texture, texture, rect, tint, angle)) ++m_stats->textures;
}

void Painter::Text(SDL_Texture& texture, const ScreenRect& rect, Tint tint) {
    if (Copy(DrawCall::Kind::Text, texture, rect, tint, 0.0)) ++m_stats->texts;
}

bool Painter::Copy(DrawCall::Kind kind, SDL_Texture& texture, const ScreenRect& rect, Tint tint,
                   double angle) {
    if (tint.a == 0) return false;
    SDL_SetTextureColorMod(&texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(&texture, tint.a);
    // An opaque texture at full strength is copied; faded, it is blended like any other.
    if (IsOpaque(texture))
        SDL_SetTextureBlendMode(&texture, tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Turned textures keep their exact rectangle: no pixel grid lines up with them anyway.
    const SDL_FRect r = angle == 0.0 ? Snapped(rect) : ToSdl(rect);
    if (r.w <= 0.0f || r.h <= 0.0f) return false;
    if (angle == 0.0)
        SDL_RenderCopyF(&m_renderer, &texture, nullptr, &r);
    else
        SDL_RenderCopyExF(&m_renderer, &texture, nullptr, &r, angle, nullptr, SDL_FLIP_NONE);
    Record(kind, &texture, r, tint, angle);
    return true;
}

void Painter::Record(DrawCall::Kind kind, SDL_Texture* texture, const SDL_FRect& rect, Tint tint,
                     double angle) {
    if (m_record) m_record->push_back({kind, texture, rect.x, rect.y, rect.w, rect.h, tint, angle});
}

}  // namespace rr::render
