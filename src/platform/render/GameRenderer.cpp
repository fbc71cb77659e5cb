#include "platform/render/GameRenderer.hpp"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/render/AdOverlay.hpp"
#include "platform/render/CanvasDrawer.hpp"
#include "platform/render/DrawTools.hpp"
#include "platform/render/WorldView.hpp"

namespace rr::render {
namespace {

constexpr Tint kBackground{24, 28, 34, 255};

}  // namespace

struct GameRenderer::Parts {
    Parts(SDL_Renderer& renderer, const std::filesystem::path& contentDir)
        : painter(renderer), sprites(renderer, contentDir / "sprites"), texts(renderer) {}

    Painter painter;
    SpriteCache sprites;
    TextCache texts;
    WorldView world;
    CanvasDrawer canvases;
    AdOverlay ads;
    FrameStats last;
    DrawList* record = nullptr;
    int shownScene = -1;         // the build index of the active scene last drawn
    ScreenSize shownSize{0, 0};  // the screen last drawn for
};

GameRenderer::GameRenderer(SDL_Renderer& renderer, std::filesystem::path contentDir)
    : m_parts(std::make_unique<Parts>(renderer, contentDir)) {}

// Defined here because unique_ptr needs the complete Parts to delete it.
GameRenderer::~GameRenderer() = default;

void GameRenderer::Draw(Engine& engine, ScreenSize screen) {
    Parts& p = *m_parts;
    p.painter.BeginFrame(p.last, p.record);
    // Another scene: its textures are made before the last one's would have aged out, so the
    // last one's go first and the two are never held at once.
    const Scene* active = engine.ActiveScene();
    // Another size: sprites and texts are drawn at the pixels the new one gives, so the last
    // size's textures are let go now rather than held beside them until they age out.
    if (const int shown = active ? active->BuildIndex() : -1;
        shown != p.shownScene || screen != p.shownSize) {
        p.shownScene = shown;
        p.shownSize = screen;
        ReleaseTextures();
    }
    SDL_Renderer& renderer = p.painter.Renderer();
    SDL_RenderSetViewport(&renderer, nullptr);
    SDL_RenderSetClipRect(&renderer, nullptr);
    p.painter.Clear(kBackground);
    if (screen.width > 0 && screen.height > 0) {
        DrawTools tools{p.painter, p.sprites, p.texts, engine.Clock().realTime, screen};
        p.world.Draw(engine, screen, tools);
        p.canvases.Draw(engine, screen, tools);
        p.ads.Draw(engine, screen, tools);
    }
    p.sprites.EndFrame();
    p.texts.EndFrame();
    p.canvases.EndFrame();
}

void GameRenderer::ReleaseTextures() {
    m_parts->sprites.LetGoOfAll();
    m_parts->texts.LetGoOfAll();
}

std::size_t GameRenderer::TextureBytes() const {
    return m_parts->sprites.Bytes() + m_parts->texts.Bytes();
}

ScreenSize DrawingSize(SDL_Renderer& renderer, ScreenSize output) {
    const int side = LargestTextureSide(renderer);
    return {std::min(output.width, side), std::min(output.height, side)};
}

const FrameStats& GameRenderer::LastFrame() const {
    return m_parts->last;
}

void GameRenderer::RecordCalls(DrawList* calls) {
    // Takes effect at the next Draw, which hands the list to the painter.
    m_parts->record = calls;
}

}  // namespace rr::render
