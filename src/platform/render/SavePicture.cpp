/*
 * Draws one picture of the engine without a window and writes it as a PNG. The size is checked
 * first, then a surface, a software renderer on it and a GameRenderer over that are made in turn;
 * the drawing is flushed before the surface is encoded. A size out of range, or a surface,
 * renderer or PNG that cannot be made, ends in a Fail message.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "platform/render/GameRenderer.hpp"
#include "platform/render/SdlHandles.hpp"

namespace rr::render {
namespace {

constexpr int kMaxPictureSide = 16384;

std::string SizeText(ScreenSize s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

}  // namespace

Status SavePicture(Engine& engine, const std::filesystem::path& contentDir, ScreenSize screen,
                   const std::filesystem::path& png) {
    if (screen.width < 1 || screen.height < 1 || screen.width > kMaxPictureSide ||
        screen.height > kMaxPictureSide)
        return Fail("a picture of " + SizeText(screen) + " pixels cannot be drawn (1 to " +
                    std::to_string(kMaxPictureSide) + " a side)");
    // Software all through: no window surface is ever uploaded through OpenGL.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // Declared before the renderer so that it is destroyed after it: the renderer draws straight
    // into these pixels.
    const SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return Fail("no memory for a picture of " + SizeText(screen) + " (" + SDL_GetError() + ")");
    const RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) return Fail(std::string("the software renderer cannot start (") + SDL_GetError() + ")");
    {
        GameRenderer drawer(*renderer, contentDir);
        drawer.Draw(engine, screen);
        // SDL may still hold queued draw calls; this runs them so their pixels are in the surface
        // before it is saved.
        SDL_RenderFlush(renderer.get());
    }
    if (IMG_SavePNG(surface.get(), png.string().c_str()) != 0)
        return Fail("cannot write " + png.string() + " (" + IMG_GetError() + ")");
    return {};
}

}  // namespace rr::render
