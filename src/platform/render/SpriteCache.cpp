#include "platform/render/SpriteCache.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/engine/Log.hpp"

namespace rr::render {
namespace {

/// A sprite name is a file name without ".svg": letters, digits, '-', '_' and inner dots, so no
/// name reaches outside the sprite folder.
bool IsSpriteName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_' || c == '.';
    });
}

/// Pixels for a drawn side: 0 when it rounds to nothing (or is not a number).
int Side(float pixels) {
    if (!(pixels >= 0.5f)) return 0;
    return static_cast<int>(std::lround(std::min(pixels, static_cast<float>(SpriteCache::kMaxSide))));
}

std::string FileOf(std::string_view name) {
    return "sprites/" + std::string(name) + ".svg";
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer& renderer, std::filesystem::path spriteDir)
    : m_renderer(renderer), m_dir(std::move(spriteDir)) {}

SpriteCache::Lookup SpriteCache::Get(std::string_view name, float width, float height, FrameStats& stats) {
    const int w = Side(width), h = Side(height);
    if (w == 0 || h == 0) return {nullptr, false, true};
    if (SDL_Texture* texture = Texture(name, w, h, stats, true)) return {texture, false, false};
    return {Texture(kPlaceholder, w, h, stats, false), true, false};
}

SDL_Texture* SpriteCache::Texture(std::string_view name, int width, int height, FrameStats& stats, bool report) {
    const auto found = m_textures.find(KeyView{name, width, height});
    if (found != m_textures.end()) {
        found->second.lastUsed = m_frame;
        return found->second.texture.get();
    }
    Source& source = SourceOf(name);
    if (!source.problem.empty()) {
        Report(name, source, report);
        return nullptr;
    }

    SDL_RWops* data = SDL_RWFromConstMem(source.svg.data(), static_cast<int>(source.svg.size()));
    if (!data) {
        Fail(name, source, SDL_GetError(), report);
        return nullptr;
    }
    const SurfacePtr surface(IMG_LoadSizedSVG_RW(data, width, height));
    SDL_RWclose(data);
    ++stats.svgRasterisations;
    if (!surface || surface->w < 1 || surface->h < 1) {
        Fail(name, source, surface ? "it has no size" : IMG_GetError(), report);
        return nullptr;
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(&m_renderer, surface.get()));
    if (!texture) {
        // Not the file's fault (the renderer is out of memory, say): tried again next time.
        Log::Error("render: sprite \"" + std::string(name) + "\" at " + std::to_string(width) + "x" +
                   std::to_string(height) + " has no texture (" + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_Texture* made = texture.get();
    m_textures.emplace(Key{std::string(name), width, height}, Entry{std::move(texture), m_frame});
    return made;
}

SpriteCache::Source& SpriteCache::SourceOf(std::string_view name) {
    if (const auto found = m_sources.find(name); found != m_sources.end()) return found->second;
    Source& source = m_sources[std::string(name)];
    if (!IsSpriteName(name)) {
        source.problem = "its name is not a file name of sprites/";
        return source;
    }
    std::ifstream in(m_dir / (std::string(name) + ".svg"), std::ios::binary);
    if (!in) {
        source.problem = "there is no file " + FileOf(name);
        return source;
    }
    source.svg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (source.svg.empty()) source.problem = FileOf(name) + " is empty";
    return source;
}

void SpriteCache::Fail(std::string_view name, Source& source, std::string problem, bool report) {
    source.svg.clear();
    source.problem = FileOf(name) + " cannot be read (" + problem + ")";
    Report(name, source, report);
}

void SpriteCache::Report(std::string_view name, const Source& source, bool report) {
    if (!report || m_reported.contains(name)) return;
    m_reported.emplace(name);
    Log::Error("render: sprite \"" + std::string(name) + "\" cannot be drawn: " + source.problem +
               "; a placeholder is drawn in its place");
}

void SpriteCache::EndFrame() {
    ++m_frame;
    if (m_frame % 60 != 0) return;
    std::erase_if(m_textures, [&](const auto& entry) { return m_frame - entry.second.lastUsed > kKeptFrames; });
}

}  // namespace rr::render
