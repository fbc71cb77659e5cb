#pragma once
// Shared by the renderer's tests: pictures read back as pixels (a PNG written by SavePicture and
// loaded with IMG_Load, or the surface a software renderer drew on), colour tests, and counts of
// matching pixels inside and outside a rectangle. Pictures are sampled inside known rectangles,
// never compared whole.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/engine/base/TempFolder.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/ui/UiLayout.hpp"
#include "platform/render/GameRenderer.hpp"

namespace rr::test {

namespace fs = std::filesystem;

/// The fixture sprites (tests/fixtures/render/sprites) stand in for the game's art.
inline const fs::path kRenderFixtures = fs::path(ROADRULES_SOURCE_DIR) / "tests/fixtures/render";
inline const fs::path kGameContent = fs::path(ROADRULES_SOURCE_DIR) / "content";

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
    /// Every channel within `tolerance` of `other`'s (alpha ignored).
    bool Near(const Rgba& other, int tolerance = 12) const {
        return std::abs(r - other.r) <= tolerance && std::abs(g - other.g) <= tolerance &&
               std::abs(b - other.b) <= tolerance;
    }
};
inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

/// A picture's pixels, as 32-bit ARGB.
class Picture {
public:
    explicit Picture(SDL_Surface* surface) {
        if (!surface) throw std::runtime_error(std::string("no picture: ") + SDL_GetError());
        m_surface.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!m_surface)
            throw std::runtime_error(std::string("cannot convert the picture: ") + SDL_GetError());
    }
    /// Reads a PNG back.
    static Picture Load(const fs::path& png) {
        std::unique_ptr<SDL_Surface, SurfaceFree> loaded(IMG_Load(png.string().c_str()));
        if (!loaded) throw std::runtime_error(png.string() + ": " + IMG_GetError());
        return Picture(loaded.get());
    }

    int Width() const { return m_surface->w; }
    int Height() const { return m_surface->h; }
    Rgba At(int x, int y) const {
        const auto* row = static_cast<const std::uint8_t*>(m_surface->pixels) + y * m_surface->pitch;
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                static_cast<int>(p & 0xff), static_cast<int>(p >> 24)};
    }
    Rgba At(Vec2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }

    /// Pixels matching `match` inside `rect` (its pixels whose centres it contains) and outside.
    struct Counts {
        int inside = 0;
        int outside = 0;
    };
    Counts Count(const ScreenRect& rect, const std::function<bool(const Rgba&)>& match) const {
        Counts counts;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) {
                if (!match(At(x, y))) continue;
                const bool in = rect.Contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                (in ? counts.inside : counts.outside)++;
            }
        return counts;
    }

private:
    std::unique_ptr<SDL_Surface, SurfaceFree> m_surface;
};

/// The frame of `engine` as SavePicture writes it, read back.
inline Picture TakePicture(Engine& engine, ScreenSize size, const fs::path& sprites = kRenderFixtures) {
    const TempFolder folder;
    const fs::path png = folder.Path() / "frame.png";
    const Status saved = render::SavePicture(engine, sprites, size, png);
    if (!saved) throw std::runtime_error(saved.Error());
    return Picture::Load(png);
}

/// A software renderer on a surface of its own, with a GameRenderer drawing on it, for tests
/// that draw several frames with one renderer.
class SoftwareScreen {
public:
    explicit SoftwareScreen(ScreenSize size, const fs::path& content = kRenderFixtures) : m_size(size) {
        m_surface.reset(
            SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!m_surface) throw std::runtime_error(SDL_GetError());
        m_renderer = SDL_CreateSoftwareRenderer(m_surface.get());
        if (!m_renderer) throw std::runtime_error(SDL_GetError());
        m_drawer.emplace(*m_renderer, content);
    }
    ~SoftwareScreen() {
        m_drawer.reset();
        SDL_DestroyRenderer(m_renderer);
    }
    SoftwareScreen(const SoftwareScreen&) = delete;
    SoftwareScreen& operator=(const SoftwareScreen&) = delete;

    /// Draws a frame and returns its statistics.
    const render::FrameStats& Draw(Engine& engine) { return Draw(engine, m_size); }
    /// Draws a frame laid out for a screen of `screen` pixels (at most the surface's size), as a
    /// window does after a resize.
    const render::FrameStats& Draw(Engine& engine, ScreenSize screen) {
        m_drawer->Draw(engine, screen);
        SDL_RenderFlush(m_renderer);
        return m_drawer->LastFrame();
    }
    SDL_Renderer& Renderer() { return *m_renderer; }
    Picture Pixels() const { return Picture(m_surface.get()); }
    render::GameRenderer& Drawer() { return *m_drawer; }
    ScreenSize Size() const { return m_size; }

private:
    ScreenSize m_size;
    std::unique_ptr<SDL_Surface, SurfaceFree> m_surface;
    SDL_Renderer* m_renderer = nullptr;
    std::optional<render::GameRenderer> m_drawer;
};

/// A colour given as 0..1 channels, as scenes give them.
inline Rgba FromUnit(float r, float g, float b) {
    return {static_cast<int>(std::lround(r * 255)), static_cast<int>(std::lround(g * 255)),
            static_cast<int>(std::lround(b * 255)), 255};
}

}  // namespace rr::test
