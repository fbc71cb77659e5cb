#include "platform/render/Painter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace rr::render {
namespace {

std::uint8_t Channel(float v) {
    if (!(v > 0.0f)) return 0;  // NaN too
    return static_cast<std::uint8_t>(std::lround(std::min(v, 1.0f) * 255.0f));
}

SDL_FRect ToSdl(const ScreenRect& r) {
    return {r.x, r.y, r.width, r.height};
}

}  // namespace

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
    SDL_SetRenderDrawBlendMode(&m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(&m_renderer, colour.r, colour.g, colour.b, colour.a);
    const SDL_FRect r = ToSdl(rect);
    SDL_RenderFillRectF(&m_renderer, &r);
    ++m_stats->rects;
    Record(DrawCall::Kind::Fill, nullptr, rect, colour, 0.0);
}

void Painter::Cross(const ScreenRect& rect, Tint colour) {
    SDL_SetRenderDrawBlendMode(&m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(&m_renderer, colour.r, colour.g, colour.b, colour.a);
    const float right = rect.x + rect.width - 1.0f, bottom = rect.y + rect.height - 1.0f;
    SDL_RenderDrawLineF(&m_renderer, rect.x, rect.y, right, bottom);
    SDL_RenderDrawLineF(&m_renderer, right, rect.y, rect.x, bottom);
    ++m_stats->rects;
    Record(DrawCall::Kind::Cross, nullptr, rect, colour, 0.0);
}

void Painter::Texture(SDL_Texture& texture, const ScreenRect& rect, Tint tint, double angle) {
    if (Copy(DrawCall::Kind::Texture, texture, rect, tint, angle)) ++m_stats->textures;
}

void Painter::Text(SDL_Texture& texture, const ScreenRect& rect, Tint tint) {
    if (Copy(DrawCall::Kind::Text, texture, rect, tint, 0.0)) ++m_stats->texts;
}

bool Painter::Copy(DrawCall::Kind kind, SDL_Texture& texture, const ScreenRect& rect, Tint tint, double angle) {
    if (tint.a == 0) return false;
    SDL_SetTextureColorMod(&texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(&texture, tint.a);
    const SDL_FRect r = ToSdl(rect);
    if (angle == 0.0)
        SDL_RenderCopyF(&m_renderer, &texture, nullptr, &r);
    else
        SDL_RenderCopyExF(&m_renderer, &texture, nullptr, &r, angle, nullptr, SDL_FLIP_NONE);
    Record(kind, &texture, rect, tint, angle);
    return true;
}

void Painter::Record(DrawCall::Kind kind, SDL_Texture* texture, const ScreenRect& rect, Tint tint, double angle) {
    if (m_record) m_record->push_back({kind, texture, rect.x, rect.y, rect.width, rect.height, tint, angle});
}

}  // namespace rr::render
