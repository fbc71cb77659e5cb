// Drawing a frame against drawing its pixels: one frame of the game's busiest level (its last,
// with the most rule points and obstacles), in play with the autopilot at the wheel, drawn by the
// renderer at 1280x720 with the software renderer, against the very same SDL calls made straight
// (recorded from the renderer once, then replayed). The frame does not change between
// iterations, so the renderer's caches must keep it free of SVG rasterisations and SDL_ttf
// renders: both are counted per frame.
//
// The software renderer on an SDL_Surface needs no display; SDL_FRAMEBUFFER_ACCELERATION=0 keeps
// any window surface off OpenGL as well. Sprites come from content/sprites, or from the test
// fixtures' stand-ins while the game's art is not there.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"
#include "BenchCounters.hpp"
#include "LevelInPlay.hpp"
#include "RenderBenchmarks.hpp"
#include "app/autopilot/Autopilot.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/render/GameRenderer.hpp"

namespace rr::bench {
namespace {

constexpr ScreenSize kScreen{1280, 720};
constexpr int kDrivingFrames = 150;  // driven before the frame is drawn: the car under way

std::filesystem::path SpriteContent() {
    const std::filesystem::path game = ROADRULES_CONTENT_DIR;
    std::error_code ec;
    return std::filesystem::is_directory(game / "sprites", ec)
               ? game
               : std::filesystem::path(ROADRULES_SPRITE_FIXTURES);
}

/// The level in play, a software renderer on a surface of kScreen and a renderer drawing on it.
struct LevelPicture {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Autopilot> pilot;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::optional<render::GameRenderer> renderer;

    ~LevelPicture() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        pilot.reset();
        engine.reset();
    }

    bool SetUp(benchmark::State& state) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        engine = StartBenchGame(state);
        if (!engine || !StartLevel(*engine, pilot, state)) return false;
        for (int i = 0; i < kDrivingFrames; ++i) {
            pilot->Act();
            engine->RunFrame();
        }
        if (pilot->GetState() != Autopilot::State::Driving) {
            state.SkipWithError("the autopilot is not driving the level");
            return false;
        }
        surface =
            SDL_CreateRGBSurfaceWithFormat(0, kScreen.width, kScreen.height, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!sdl) {
            state.SkipWithError(SDL_GetError());
            return false;
        }
        renderer.emplace(*sdl, SpriteContent());
        // The first frames rasterise the sprites and draw the texts.
        for (int i = 0; i < 3; ++i) Draw();
        return true;
    }

    void Draw() {
        renderer->Draw(*engine, kScreen);
        SDL_RenderFlush(sdl);
    }
};

void RenderFrame(benchmark::State& state) {
    LevelPicture picture;
    if (!picture.SetUp(state)) return;
    std::uint64_t ttf = 0, svg = 0, rects = 0, textures = 0, texts = 0;
    const AllocationCounter allocations;
    for (auto _ : state) {
        picture.Draw();
        const render::FrameStats& frame = picture.renderer->LastFrame();
        ttf += static_cast<std::uint64_t>(frame.ttfRenders);
        svg += static_cast<std::uint64_t>(frame.svgRasterisations);
        rects += static_cast<std::uint64_t>(frame.rects);
        textures += static_cast<std::uint64_t>(frame.textures);
        texts += static_cast<std::uint64_t>(frame.texts);
    }
    SetPerIteration(state, "allocs_per_frame", allocations.Count());
    SetPerIteration(state, "ttf_renders_per_frame", ttf);
    SetPerIteration(state, "svg_rasterisations_per_frame", svg);
    SetPerIteration(state, "rects_per_frame", rects);
    SetPerIteration(state, "textures_per_frame", textures);
    SetPerIteration(state, "texts_per_frame", texts);
}

/// The calls of one frame, made straight: what drawing it costs SDL itself.
void Replay(SDL_Renderer& sdl, const render::DrawList& calls) {
    SDL_SetRenderDrawBlendMode(&sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&sdl, 24, 28, 34, 255);
    SDL_RenderClear(&sdl);
    for (const render::DrawCall& call : calls) {
        const SDL_FRect rect{call.x, call.y, call.width, call.height};
        switch (call.kind) {
            case render::DrawCall::Kind::Fill:
                SDL_SetRenderDrawBlendMode(&sdl, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(&sdl, call.tint.r, call.tint.g, call.tint.b, call.tint.a);
                SDL_RenderFillRectF(&sdl, &rect);
                break;
            case render::DrawCall::Kind::Cross:
                SDL_SetRenderDrawBlendMode(&sdl, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(&sdl, call.tint.r, call.tint.g, call.tint.b, call.tint.a);
                SDL_RenderDrawLineF(&sdl, rect.x, rect.y, rect.x + rect.w - 1, rect.y + rect.h - 1);
                SDL_RenderDrawLineF(&sdl, rect.x + rect.w - 1, rect.y, rect.x, rect.y + rect.h - 1);
                break;
            case render::DrawCall::Kind::Texture:
            case render::DrawCall::Kind::Text:
                SDL_SetTextureColorMod(call.texture, call.tint.r, call.tint.g, call.tint.b);
                SDL_SetTextureAlphaMod(call.texture, call.tint.a);
                if (call.angle == 0.0)
                    SDL_RenderCopyF(&sdl, call.texture, nullptr, &rect);
                else
                    SDL_RenderCopyExF(&sdl, call.texture, nullptr, &rect, call.angle, nullptr, SDL_FLIP_NONE);
                break;
        }
    }
    SDL_RenderFlush(&sdl);
}

void SdlCallsBaseline(benchmark::State& state) {
    LevelPicture picture;
    if (!picture.SetUp(state)) return;
    render::DrawList calls;
    picture.renderer->RecordCalls(&calls);
    picture.Draw();
    picture.renderer->RecordCalls(nullptr);
    for (auto _ : state) Replay(*picture.sdl, calls);
    state.counters["calls_per_frame"] = static_cast<double>(calls.size());
}

BENCHMARK(RenderFrame)->Name(names::kRenderFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(SdlCallsBaseline)->Name(names::kRenderBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rr::bench
