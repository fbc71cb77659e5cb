#pragma once
// The window front end's drawing: the engine's current frame, from its components, onto an SDL
// renderer. A frame is the ground (WorldView), then every canvas in draw order (CanvasDrawer),
// then the ad SDK's views over everything (AdOverlay). Drawing reads state only: it never changes
// a component and never calls into the game; what it keeps across frames (textures, the camera,
// the slides of animated elements) it keeps here.
//
// Sprites are content/sprites/NAME.svg, rasterised at the size drawn and kept per size; texts are
// drawn by the text package with the layout it measures and kept until they change, so a frame
// in which nothing changed rasterises no SVG and renders no text (LastFrame says). When another
// scene becomes active, or the screen changes size, every texture is let go before the next frame
// is drawn: they were drawn for what is no longer shown.
//
//   GameRenderer renderer(*sdlRenderer, contentDir);
//   every frame: engine.RunMeasuredFrame(); renderer.Draw(engine, {width, height}); SDL_RenderPresent(...)

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/adsdk/AdLayout.hpp"
#include "platform/engine/base/Result.hpp"
#include "platform/engine/ui/UiLayout.hpp"
#include "platform/render/DrawCall.hpp"
#include "platform/render/FrameStats.hpp"

struct SDL_Renderer;

namespace rr {
class Engine;
}

namespace rr::render {

class GameRenderer {
public:
    /// Draws with `renderer` (owned by the caller, outliving this); sprites from
    /// contentDir/sprites, fonts from the text package.
    GameRenderer(SDL_Renderer& renderer, std::filesystem::path contentDir);
    ~GameRenderer();
    GameRenderer(const GameRenderer&) = delete;
    GameRenderer& operator=(const GameRenderer&) = delete;

    /// Draws the engine's current frame (world, then every canvas in draw order, then the ad
    /// SDK's views) onto the whole render target of `screen` pixels. Reads state only: never
    /// changes a component or calls into the game. Main thread only.
    void Draw(Engine& engine, ScreenSize screen);
    /// What the last Draw cost.
    const FrameStats& LastFrame() const;
    /// The bytes of the sprites' and texts' textures kept now.
    std::size_t TextureBytes() const;
    /// The renderer lost its textures (SDL_RENDER_DEVICE_RESET, SDL_RENDER_TARGETS_RESET): every
    /// sprite and text is made again by the next Draw. Textures recorded by RecordCalls are gone.
    void ReleaseTextures();
    /// Later frames record their SDL calls into `calls` (cleared as each starts); nullptr stops.
    /// The textures they name stay valid while this renderer lives and they are drawn.
    void RecordCalls(DrawList* calls);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

/// The screen a frame is laid out and drawn for on a render target of `output` pixels: no side
/// longer than the largest texture side of `renderer`.
ScreenSize DrawingSize(SDL_Renderer& renderer, ScreenSize output);

/// Draws the current frame of `engine` with the software renderer into a PNG of `screen` pixels
/// (no display needed; sprites from contentDir/sprites). Fails, saying why, for a size outside
/// 1..16384 a side or a file that cannot be written.
Status SavePicture(Engine& engine, const std::filesystem::path& contentDir, ScreenSize screen,
                   const std::filesystem::path& png);

}  // namespace rr::render
