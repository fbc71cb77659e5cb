#pragma once
// One SDL call of a drawn frame, as the renderer made it, so that a frame can be replayed with
// plain SDL calls (the benchmarks' baseline) and its calls inspected.

#include <cstdint>
#include <vector>

struct SDL_Texture;

namespace rr::render {

/// A colour or a texture's tint, 0..255 a channel.
struct Tint {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Tint&) const = default;
};

struct DrawCall {
    enum class Kind {
        Fill,     ///< SDL_RenderFillRectF of `rect` in `tint`
        Cross,    ///< SDL_RenderDrawLinesF along both diagonals of `rect` in `tint`
        Texture,  ///< SDL_RenderCopyExF of `texture` to `rect`, tinted, turned `angle` clockwise
        Text,     ///< the same, for a text's texture
    };
    Kind kind = Kind::Fill;
    SDL_Texture* texture = nullptr;  ///< owned by the renderer's caches; valid while it lives
    float x = 0, y = 0, width = 0, height = 0;
    Tint tint;
    double angle = 0.0;
};

using DrawList = std::vector<DrawCall>;

}  // namespace rr::render
