// Opaque textures and colours are written rather than blended, which must never change a pixel:
// at full strength the result is the same as blending, and a tint that fades an opaque texture
// still blends it with what is under it.

#include "platform/render/Painter.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/render/SdlHandles.hpp"

namespace rr::render {
namespace {

constexpr std::uint32_t kAlpha = 0xff000000u;

SurfacePtr Filled(int w, int h, Uint32 format, std::uint32_t pixel) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    SDL_FillRect(surface.get(), nullptr, pixel);
    return surface;
}

std::uint32_t PixelAt(const SDL_Surface& surface, int x, int y) {
    return static_cast<const std::uint32_t*>(surface.pixels)[y * surface.pitch / 4 + x];
}

TEST(PainterTest, OnlyASurfaceWithEveryPixelOpaqueIsOpaque) {
    const SurfacePtr opaque = Filled(3, 2, SDL_PIXELFORMAT_ARGB8888, kAlpha | 0x336699u);
    EXPECT_TRUE(IsOpaque(*opaque));
    const SurfacePtr onePixelLess = Filled(3, 2, SDL_PIXELFORMAT_ARGB8888, kAlpha | 0x336699u);
    static_cast<std::uint32_t*>(onePixelLess->pixels)[onePixelLess->pitch / 4 + 2] = 0xfe336699u;
    EXPECT_FALSE(IsOpaque(*onePixelLess));
    EXPECT_TRUE(IsOpaque(*Filled(3, 2, SDL_PIXELFORMAT_RGB888, 0x336699u)));  // no alpha at all
}

// Draws a 1x1 texture of `texel` over a mid-grey target with `tint`, the texture marked opaque
// or not, and gives back the pixel.
std::uint32_t Drawn(std::uint32_t texel, Tint tint, bool markOpaque) {
    const SurfacePtr target = Filled(1, 1, SDL_PIXELFORMAT_ARGB8888, kAlpha | 0x808080u);
    const RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    const SurfacePtr source = Filled(1, 1, SDL_PIXELFORMAT_ARGB8888, texel);
    const TexturePtr texture(SDL_CreateTextureFromSurface(renderer.get(), source.get()));
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    if (markOpaque) MarkOpaque(*texture);
    Painter painter(*renderer);
    FrameStats stats;
    painter.BeginFrame(stats, nullptr);
    painter.Texture(*texture, {0, 0, 1, 1}, tint);
    SDL_RenderPresent(renderer.get());
    return PixelAt(*target, 0, 0);
}

TEST(PainterTest, AnOpaqueTextureGivesTheBlendedPixelsAtFullStrengthAndFaded) {
    struct Case {
        const char* what;
        Tint tint;
    };
    const Case cases[] = {
        {"full strength", {255, 255, 255, 255}},
        {"tinted", {255, 64, 0, 255}},
        {"faded to half", {255, 255, 255, 128}},
        {"tinted and faded", {0, 255, 128, 40}},
    };
    const std::uint32_t texel = kAlpha | 0xf0c020u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Drawn(texel, c.tint, true), Drawn(texel, c.tint, false));
    }
    // Faded, the grey under it shows through: it was blended, not written over.
    EXPECT_NE(Drawn(texel, {255, 255, 255, 128}, true), Drawn(texel, {255, 255, 255, 255}, true));
}

TEST(PainterTest, AnOpaqueFillGivesTheBlendedPixels) {
    const SurfacePtr target = Filled(2, 1, SDL_PIXELFORMAT_ARGB8888, kAlpha | 0x808080u);
    const RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    Painter painter(*renderer);
    FrameStats stats;
    painter.BeginFrame(stats, nullptr);
    painter.Fill({0, 0, 1, 1}, {200, 100, 50, 255});
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer.get(), 200, 100, 50, 255);
    const SDL_Rect right{1, 0, 1, 1};
    SDL_RenderFillRect(renderer.get(), &right);
    SDL_RenderPresent(renderer.get());
    EXPECT_EQ(PixelAt(*target, 0, 0), PixelAt(*target, 1, 0));
    EXPECT_EQ(PixelAt(*target, 0, 0), kAlpha | 0xc86432u);
}

}  // namespace
}  // namespace rr::render
