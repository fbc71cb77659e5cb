/*
 * Finds out whether pixels need blending and how large a texture may be; the opaque verdict
 * reached on a surface is carried by its texture as a user data pointer, compared by address
 * alone.
 */
#include "platform/render/SdlHandles.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace rr::render {
namespace {

// What an opaque texture's user data points at; no other user data is given to textures.
char g_opaqueMark;

}  // namespace

void MarkOpaque(SDL_Texture& texture) { SDL_SetTextureUserData(&texture, &g_opaqueMark); }

bool IsOpaque(SDL_Texture& texture) { return SDL_GetTextureUserData(&texture) == &g_opaqueMark; }

int LargestTextureSide(SDL_Renderer& renderer) {
    SDL_RendererInfo info{};
    int side = kDefaultLargestTextureSide;
    if (SDL_GetRendererInfo(&renderer, &info) != 0) return side;
    // Zero means the renderer names no limit; a named one only lowers the default, so 8192 by 0
    // gives 8192.
    if (info.max_texture_width > 0) side = std::min(side, info.max_texture_width);
    if (info.max_texture_height > 0) side = std::min(side, info.max_texture_height);
    return side;
}

bool IsOpaque(const SDL_Surface& surface) {
    const SDL_PixelFormat& format = *surface.format;
    if (format.Amask == 0) return true;
    // Pixels that cannot be read as 32-bit values count as not opaque, which costs only a blend.
    if (format.BytesPerPixel != 4 || !surface.pixels) return false;
    const auto* row = static_cast<const std::uint8_t*>(surface.pixels);
    // Steps by pitch, since rows may be padded beyond 4 * w bytes.
    for (int y = 0; y < surface.h; ++y, row += surface.pitch) {
        for (int x = 0; x < surface.w; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, row + 4 * x, sizeof pixel);
            if ((pixel & format.Amask) != format.Amask) return false;
        }
    }
    return true;
}

}  // namespace rr::render
