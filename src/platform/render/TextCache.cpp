/*
 * Keeps finished text images in a map and draws one only when its key is new. Get works out the
 * drawn font size, looks the request up and stamps the entry with the current frame; on a miss
 * Draw lays the text out, renders its lines and joins them into a texture. EndFrame advances the
 * frame count those stamps are compared with, so it has to run once a frame.
 */
#include "platform/render/TextCache.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/text/FontLibrary.hpp"

namespace rr::render {

int TextCache::PixelSize(int size, float scale) {
    const float pixels = static_cast<float>(size) * scale;
    // Written as a negation so that NaN also gives 0. Size 32 at scale 1.5 gives 48.
    if (!(pixels >= 0.5f)) return 0;
    return static_cast<int>(std::lround(std::min(pixels, static_cast<float>(FontLibrary::kMaxSize))));
}

const TextImage* TextCache::Get(const TextRequest& request, FrameStats& stats) {
    if (request.text.empty()) return nullptr;
    const int pixelSize = PixelSize(request.size, request.scale);
    if (pixelSize < FontLibrary::kMinSize) return nullptr;
    const KeyView key{request.text, request.font, request.size, pixelSize, request.settings};
    auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        // A failed draw is stored too, with a null texture, so it is not tried again on each call
        // while its entry lasts.
        found = m_entries
                    .emplace(Key{std::string(request.text), std::string(request.font), request.size,
                                 pixelSize, request.settings},
                             Entry{Draw(request, pixelSize, stats), 0})
                    .first;
    }
    found->second.lastUsed = m_frame;
    return found->second.image.texture ? &found->second.image : nullptr;
}

TextImage TextCache::Draw(const TextRequest& request, int pixelSize, FrameStats& stats) {
    FontLibrary& fonts = FontLibrary::Instance();
    const Font* measured = fonts.Get(request.font, request.size);  // a bad font or size is reported there
    const Font* drawn = fonts.Get(request.font, pixelSize);
    if (!measured || !drawn) return {};
    m_layout.Compute(measured, request.text, request.settings);
    if (m_layout.LineCount() == 0) return {};

    std::vector<SurfacePtr> lines;
    lines.reserve(static_cast<std::size_t>(m_layout.LineCount()));
    int width = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(m_layout.LineCount()); ++i) {
        const std::string_view line = m_layout.LineText(i);
        // An empty line, or one that fails to render, stays in the list as null, so it still takes
        // up its height.
        SurfacePtr surface(line.empty() ? nullptr : drawn->RenderLine(line));
        if (surface) {
            ++stats.ttfRenders;
            width = std::max(width, surface->w);
        }
        lines.push_back(std::move(surface));
    }
    // Lines one measured line height apart, scaled as the font is.
    const float pitch =
        m_layout.LineHeight() * static_cast<float>(pixelSize) / static_cast<float>(request.size);
    const int height = std::max(1, static_cast<int>(std::lround(pitch * static_cast<float>(lines.size()))));
    if (width == 0) return {};

    const SurfacePtr block(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!block) return {};
    SDL_FillRect(block.get(), nullptr, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* line = lines[i].get();
        if (!line) continue;
        // Each top is rounded from the full product, so rounding errors do not add up: a pitch of
        // 22.5 puts three lines at 0, 23 and 45 in a block 68 high.
        const int top = static_cast<int>(std::lround(pitch * static_cast<float>(i)));
        // Copied, not blended, so antialiased edges keep their alpha; a line's surface is cut at
        // the next line's top so it cannot wipe the line above.
        SDL_Rect from{0, 0, line->w, line->h};
        if (i + 1 < lines.size())
            from.h =
                std::min(line->h, static_cast<int>(std::lround(pitch * static_cast<float>(i + 1))) - top);
        SDL_Rect to{(width - line->w) / 2, top, line->w, from.h};
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(line, &from, block.get(), &to);
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(&m_renderer, block.get()));
    if (!texture) return {};
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return {std::move(texture), width, height};
}

void TextCache::EndFrame() {
    ++m_frame;
    // Sweeping on every 30th frame only, an entry goes 121 to 150 frames after its last use: one
    // last used in frame 1 survives the sweep at 120 and goes at 150.
    if (m_frame % 30 != 0) return;
    std::erase_if(m_entries,
                  [&](const auto& entry) { return m_frame - entry.second.lastUsed > kKeptFrames; });
}

}  // namespace rr::render
