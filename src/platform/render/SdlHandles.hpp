#pragma once
// Owning handles for the SDL objects the renderer makes.

#include <SDL.h>

#include <memory>

namespace rr::render {

struct SdlDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;

/// Marks `texture` as having no pixel that is not fully opaque: drawn at full strength it can
/// be copied rather than blended, which the software renderer does several times faster.
void MarkOpaque(SDL_Texture& texture);
/// Whether MarkOpaque was said of `texture`.
bool IsOpaque(SDL_Texture& texture);

/// Whether every pixel of `surface` is fully opaque (a surface without alpha always is).
bool IsOpaque(const SDL_Surface& surface);

/// The largest texture side assumed of a renderer that names none (the software renderer).
inline constexpr int kDefaultLargestTextureSide = 16384;
/// The longest side a texture of `renderer` may have.
int LargestTextureSide(SDL_Renderer& renderer);

}  // namespace rr::render
