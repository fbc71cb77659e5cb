#include "platform/render/SpriteCache.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/engine/base/DecimalText.hpp"
#include "platform/engine/base/Log.hpp"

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

/// The value of attribute `name` in the tag `tag` ("<svg ... >"), or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n' ||
                                       tag[at - 1] == '\r');
        std::size_t i = at + name.size();
        while (i < tag.size() && tag[i] == ' ') ++i;
        if (!starts || i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && tag[i] == ' ') ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const std::size_t end = tag.find(tag[i], i + 1);
        if (end == std::string_view::npos) return {};
        return tag.substr(i + 1, end - i - 1);
    }
    return {};
}

/// The numbers at the start of `text`, separated by spaces or commas; stops at the first other text.
int LeadingNumbers(std::string_view text, float* out, int most) {
    int count = 0;
    const char* p = text.data();
    const char* const end = text.data() + text.size();
    while (count < most) {
        while (p < end && (*p == ' ' || *p == ',')) ++p;
        const auto [next, error] = ReadDecimal(p, end, out[count]);
        if (error != std::errc{}) break;
        p = next;
        ++count;
    }
    return count;
}

/// The drawing's box in its own units (its viewBox, or else 0 0 width height) and where the root
/// <svg> tag ends; nothing when `svg` has no root element with a size. SDL2_image refuses a
/// drawing without one and (2.6) loses the memory of its parse, so it is not asked to.
struct Drawing {
    float box[4] = {};
    std::size_t bodyStart = 0;  ///< just after the root tag's '>'
};
std::optional<Drawing> DrawingOf(std::string_view svg) {
    const std::size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = svg.substr(open, close - open);
    Drawing drawing;
    drawing.bodyStart = close + 1;
    float* box = drawing.box;
    if (LeadingNumbers(Attribute(tag, "viewBox"), box, 4) == 4 && box[2] > 0.0f && box[3] > 0.0f)
        return drawing;
    box[0] = box[1] = 0.0f;
    if (LeadingNumbers(Attribute(tag, "width"), &box[2], 1) == 1 &&
        LeadingNumbers(Attribute(tag, "height"), &box[3], 1) == 1 && box[2] > 0.0f && box[3] > 0.0f)
        return drawing;
    return std::nullopt;
}

std::string FileOf(std::string_view name) {
    return "sprites/" + std::string(name) + ".svg";
}

// What the software renderer draws on: the window's surface, or where there is no window the
// 32-bit ARGB surface the game's own pictures are drawn on (SavePicture, the benchmarks).
Uint32 SoftwareTargetFormat(SDL_Renderer& renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(&renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0)
        return SDL_PIXELFORMAT_UNKNOWN;
    SDL_Window* window = SDL_RenderGetWindow(&renderer);
    if (!window) return SDL_PIXELFORMAT_ARGB8888;
    // The surface's own format: a browser's canvas is byte-ordered RGBA whatever the display says.
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    return surface ? surface->format->format : SDL_GetWindowPixelFormat(window);
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer& renderer, std::filesystem::path spriteDir)
    : m_renderer(renderer), m_opaqueFormat(SoftwareTargetFormat(renderer)), m_dir(std::move(spriteDir)) {}

int SpriteCache::Side(float pixels) {
    if (!(pixels >= 0.5f)) return 0;
    return static_cast<int>(std::lround(std::min(pixels, static_cast<float>(kMaxSide))));
}

SpriteCache::Lookup SpriteCache::Get(std::string_view name, float width, float height, FrameStats& stats) {
    const int w = Side(width), h = Side(height);
    if (w == 0 || h == 0) return {nullptr, false, true};
    if (SDL_Texture* texture = Texture(name, w, h, kWhole, stats, true)) return {texture, false, false};
    return {Texture(kPlaceholder, w, h, kWhole, stats, false), true, false};
}

SDL_Texture* SpriteCache::GetPiece(std::string_view name, int width, int height, Piece piece,
                                   FrameStats& stats) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || piece.column < 0 ||
        piece.row < 0 || piece.column * kPieceSide >= width || piece.row * kPieceSide >= height)
        return nullptr;
    return Texture(name, width, height, piece, stats, true);
}

ScreenSize SpriteCache::PieceSize(std::string_view name, int width, int height) const {
    ScreenSize kept{width, height};
    bool near = false;
    // Kept in order of name, width, height: the widths a pixel either side, from the smallest.
    for (auto at = m_textures.lower_bound(KeyView{name, width - 1, height - 1, 0, 0});
         at != m_textures.end() && at->first.name == name && at->first.width <= width + 1; ++at) {
        const Key& key = at->first;
        if (key.column < 0 || std::abs(key.height - height) > 1) continue;
        if (key.width == width && key.height == height) return kept;  // kept at the very size
        if (!near) kept = {key.width, key.height};
        near = true;
    }
    return kept;
}

bool SpriteCache::Drawable(std::string_view name) {
    return SourceOf(name).problem.empty();
}

SDL_Texture* SpriteCache::Texture(std::string_view name, int width, int height, Piece piece,
                                  FrameStats& stats, bool report) {
    const auto found = m_textures.find(KeyView{name, width, height, piece.column, piece.row});
    if (found != m_textures.end()) {
        found->second.lastUsed = m_frame;
        return found->second.texture.get();
    }
    return Build(name, width, height, piece, stats, report);
}

SDL_Texture* SpriteCache::Build(std::string_view name, int width, int height, Piece piece, FrameStats& stats,
                                bool report) {
    Source& source = SourceOf(name);
    if (!source.problem.empty()) {
        Report(name, source, report);
        return nullptr;
    }
    const Area area = AreaOf(width, height, piece);
    WriteDrawingText(source, width, height, area);
    SurfacePtr surface = Rasterise(name, source, area, stats, report);
    if (!surface) return nullptr;
    TexturePtr texture = TextureOf(name, std::move(surface), area);
    if (!texture) return nullptr;
    SDL_Texture* made = texture.get();
    m_textures.emplace(Key{std::string(name), width, height, piece.column, piece.row},
                       Entry{std::move(texture), m_frame});
    return made;
}

SpriteCache::Area SpriteCache::AreaOf(int width, int height, Piece piece) {
    if (piece.column < 0) return {0, 0, width, height};
    const int x = piece.column * kPieceSide, y = piece.row * kPieceSide;
    return {x, y, std::min(kPieceSide, width - x), std::min(kPieceSide, height - y)};
}

void SpriteCache::WriteDrawingText(const Source& source, int width, int height, const Area& area) {
    // The drawing's own text under a root of the texture's pixel size that shows the part of its
    // box under the texture (all of it, or a piece's), stretched to fill it: the texture is
    // covered to its edges, so pieces and repeated tiles meet without a seam, whatever the
    // aspect they are drawn at.
    const double unitsX = static_cast<double>(source.box[2]) / width,
                 unitsY = static_cast<double>(source.box[3]) / height;
    char root[320];
    std::snprintf(root, sizeof root,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g "
                  "%.9g %.9g\" "
                  "preserveAspectRatio=\"none\">",
                  area.w, area.h, static_cast<double>(source.box[0]) + unitsX * area.x,
                  static_cast<double>(source.box[1]) + unitsY * area.y, unitsX * area.w, unitsY * area.h);
    m_drawingText.assign(root);
    m_drawingText.append(source.svg, source.bodyStart);
}

SurfacePtr SpriteCache::Rasterise(std::string_view name, Source& source, const Area& area, FrameStats& stats,
                                  bool report) {
    SDL_RWops* data = SDL_RWFromConstMem(m_drawingText.data(), static_cast<int>(m_drawingText.size()));
    if (!data) {
        Fail(name, source, SDL_GetError(), report);
        return nullptr;
    }
    SurfacePtr surface(IMG_LoadSizedSVG_RW(data, area.w, area.h));
    SDL_RWclose(data);
    ++stats.svgRasterisations;
    if (!surface || surface->w < 1 || surface->h < 1) {
        Fail(name, source, surface ? "it has no size" : IMG_GetError(), report);
        return nullptr;
    }
    return surface;
}

TexturePtr SpriteCache::TextureOf(std::string_view name, SurfacePtr surface, const Area& area) {
    // Roads, pavements and most of a building's pieces have no transparent pixel at all.
    const bool opaque = IsOpaque(*surface);
    if (opaque && m_opaqueFormat != SDL_PIXELFORMAT_UNKNOWN && m_opaqueFormat != surface->format->format) {
        if (SurfacePtr converted{SDL_ConvertSurfaceFormat(surface.get(), m_opaqueFormat, 0)})
            surface = std::move(converted);
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(&m_renderer, surface.get()));
    if (!texture) {
        // Not the file's fault (the renderer is out of memory, say): tried again next time.
        Log::Error("render: sprite \"" + std::string(name) + "\" at " + std::to_string(area.w) + "x" +
                   std::to_string(area.h) + " has no texture (" + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    if (opaque) MarkOpaque(*texture);
    return texture;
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
    const std::optional<Drawing> drawing = source.svg.empty() ? std::nullopt : DrawingOf(source.svg);
    if (source.svg.empty())
        source.problem = FileOf(name) + " is empty";
    else if (!drawing)
        source.problem =
            FileOf(name) + " is not an SVG drawing with a size (a viewBox, or a width and a height)";
    else {
        std::copy(std::begin(drawing->box), std::end(drawing->box), source.box);
        source.bodyStart = drawing->bodyStart;
    }
    if (!source.problem.empty()) source.svg.clear();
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

std::size_t SpriteCache::Bytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, entry] : m_textures) {
        int width = 0, height = 0;
        if (entry.texture && SDL_QueryTexture(entry.texture.get(), nullptr, nullptr, &width, &height) == 0)
            bytes += 4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    return bytes;
}

void SpriteCache::EndFrame() {
    ++m_frame;
    if (m_frame % kKeptFramesLarge != 0) return;
    std::erase_if(m_textures, [&](const auto& entry) {
        const Key& key = entry.first;
        const bool large = 4L * key.width * key.height >= kLargeBytes;
        return m_frame - entry.second.lastUsed > (large ? kKeptFramesLarge : kKeptFrames);
    });
}

}  // namespace rr::render
