/*
 * Turns texts into SDL textures and keeps them between frames in a map of entries. Get finds or
 * adds the entry, has Measure size the text once, works out which window of it is on screen and
 * calls Rasterise when the entry does not hold that window. Measure and Rasterise share m_layout,
 * so each updates it before reading lines. m_bytes is the sum of the entries' bytes, which
 * EndFrame holds against the budget. Ages are counted in EndFrame calls, so it belongs once at the
 * end of each frame.
 */
#include "platform/render/TextCache.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/text/Font.hpp"
#include "platform/text/FontLibrary.hpp"

namespace rr::render {
namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx, so the top two bits tell
// them from a start.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// Steps back at least one byte, then over continuation bytes. `at` may be line.size(): in "aé" (61
// C3 A9) 3 gives 1 and 1 gives 0, where it stays.
std::size_t PreviousBoundary(std::string_view line, std::size_t at) {
    while (at > 0 && IsContinuationByte(line[--at])) {
    }
    return at;
}

std::size_t NextBoundary(std::string_view line, std::size_t at) {
    if (at >= line.size()) return line.size();
    ++at;
    while (at < line.size() && IsContinuationByte(line[at])) ++at;
    return at;
}

/// The last character boundary of `line` whose prefix is at most `pixels` wide (0 at least).
std::size_t BoundaryWithin(const Font& font, std::string_view line, int pixels) {
    if (font.Width(line) <= pixels) return line.size();
    // A binary search between a boundary that fits and one that is too wide. It relies on a longer
    // prefix not being narrower; a negative `pixels` ends at 0.
    std::size_t fits = 0, tooWide = line.size();
    while (true) {
        std::size_t mid = fits + (tooWide - fits) / 2;
        while (mid > fits && IsContinuationByte(line[mid])) --mid;
        // No boundary was found between `fits` and the midpoint, so the next one up is tried. If
        // that is already `tooWide`, none is left between the two and `fits` is the answer.
        if (mid == fits) {
            mid = NextBoundary(line, fits);
            if (mid >= tooWide) return fits;
        }
        (font.Width(line.substr(0, mid)) <= pixels ? fits : tooWide) = mid;
    }
}

/// The bytes of `line` over the pixels from `left` to `right` of it, a character more on each
/// side for glyphs that reach past their advance, and where they start (pixels from its left).
struct LineCut {
    std::string_view text;
    int x = 0;
};
LineCut CutLine(const Font& font, std::string_view line, int left, int right) {
    // BoundaryWithin gives the start of the character that crosses `left`, so one step back is the
    // extra character.
    const std::size_t begin = PreviousBoundary(line, BoundaryWithin(font, line, left));
    // The first step takes in the character that crosses `right`, the second adds the extra one.
    const std::size_t end = NextBoundary(line, NextBoundary(line, BoundaryWithin(font, line, right)));
    return {line.substr(begin, end - begin), font.Width(line.substr(0, begin))};
}

SurfacePtr NewBlock(int width, int height) {
    SurfacePtr block(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    // Zero in ARGB8888 is fully transparent, so pixels no line covers let the background through.
    if (block) SDL_FillRect(block.get(), nullptr, 0);
    return block;
}

}  // namespace

TextCache::TextCache(SDL_Renderer& renderer, long long wholePixels)
    : m_renderer(renderer), m_wholePixels(wholePixels), m_maxSide(LargestTextureSide(renderer)) {}

int TextCache::PixelSize(int size, float scale) {
    const float pixels = static_cast<float>(size) * scale;
    // The negated test also sends NaN to 0. Limiting to kMaxSize before rounding keeps a huge
    // scale from overflowing the int.
    if (!(pixels >= 0.5f)) return 0;
    return static_cast<int>(std::lround(std::min(pixels, static_cast<float>(FontLibrary::kMaxSize))));
}

TextImage TextCache::Get(const TextRequest& request, const TextPlace& place, FrameStats& stats) {
    if (request.text.empty()) return {};
    const int pixelSize = PixelSize(request.size, request.scale);
    if (pixelSize < FontLibrary::kMinSize) return {};
    // Both sizes are needed: 32 at scale 1 and 16 at scale 2 are both drawn at 32 pixels, but are
    // laid out at different sizes and may wrap differently.
    const KeyView key{request.text, request.font, request.size, pixelSize, request.settings};
    auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        found = m_entries
                    .emplace(Key{std::string(request.text), std::string(request.font), request.size,
                                 pixelSize, request.settings},
                             Entry{})
                    .first;
        // Runs only for a new entry. If it finds no font or no lines the width stays 0, and that
        // result is reused until the entry is dropped.
        Measure(request, pixelSize, found->second);
    }
    Entry& entry = found->second;
    entry.lastUsed = m_frame;
    TextImage image{nullptr, {}, entry.width, entry.height};
    if (entry.width == 0) return image;

    // Whole pixels keep the glyphs as SDL_ttf drew them.
    const double left =
        std::round(place.rect.x + (place.rect.width - static_cast<float>(entry.width)) * 0.5f);
    const double top =
        std::round(place.rect.y + (place.rect.height - static_cast<float>(entry.height)) * 0.5f);
    Window window{0, 0, entry.width, entry.height};
    if (!entry.whole) {
        // The screen's part of the text, in the text's pixels.
        const auto cut = [](double from, double to, int side, int& at, int& length, int most) {
            const double a = std::clamp(from, 0.0, static_cast<double>(side));
            const double b = std::clamp(to, 0.0, static_cast<double>(side));
            at = static_cast<int>(a);
            length = std::min(static_cast<int>(b) - at, most);
        };
        // With left = -500, a 1280-pixel screen and a text 3000 wide, this cuts from 500 to 1780:
        // x = 500, width = 1280. With left = 1400 both ends clamp to 0, so nothing is drawn.
        cut(-left, place.screen.width - left, entry.width, window.x, window.width, m_maxSide);
        cut(-top, place.screen.height - top, entry.height, window.y, window.height, m_maxSide);
        if (window.width <= 0 || window.height <= 0) return image;
    }
    // A whole text has the same window wherever it is placed, so moving it costs nothing; a cut
    // one is made again whenever its window changes.
    if (!entry.rasterised || entry.part != window) Rasterise(request, pixelSize, window, entry, stats);
    if (!entry.texture) return image;
    image.texture = entry.texture.get();
    image.at = {static_cast<float>(left + window.x), static_cast<float>(top + window.y),
                static_cast<float>(window.width), static_cast<float>(window.height)};
    return image;
}

TextCache::Fonts TextCache::FontsOf(const TextRequest& request, int pixelSize) {
    FontLibrary& fonts = FontLibrary::Instance();
    const Font* measured = fonts.Get(request.font, request.size);  // a bad font or size is reported there
    const Font* drawn = fonts.Get(request.font, pixelSize);
    // Both fonts or neither, which is why callers test only `drawn`.
    if (!measured || !drawn) return {};
    return {measured, drawn};
}

void TextCache::Measure(const TextRequest& request, int pixelSize, Entry& entry) {
    const Fonts fonts = FontsOf(request, pixelSize);
    if (!fonts.drawn) return;
    m_layout.Update(fonts.measured, request.text, request.settings);
    const std::size_t count = static_cast<std::size_t>(m_layout.LineCount());
    if (count == 0) return;
    int width = 0;
    // Lines are broken at the measured size, but their widths come from the drawn font, as glyph
    // widths need not scale exactly with size.
    for (std::size_t i = 0; i < count; ++i) width = std::max(width, fonts.drawn->Width(m_layout.LineText(i)));
    if (width == 0) return;
    // Lines one measured line height apart, scaled as the font is.
    const double pitch = m_layout.LineHeight() * static_cast<double>(pixelSize) / request.size;
    // 2^30 still fits an int, so a very tall text cannot overflow the cast below.
    constexpr double kTallest = 1 << 30;
    entry.width = width;
    entry.height =
        static_cast<int>(std::clamp(std::round(pitch * static_cast<double>(count)), 1.0, kTallest));
    // The product is taken in long long because two int sides can overflow an int. The default
    // limit of 2^22 pixels is 2048 x 2048, or 16 MiB.
    entry.whole = width <= m_maxSide && entry.height <= m_maxSide &&
                  static_cast<long long>(width) * entry.height <= m_wholePixels;
}

void TextCache::Rasterise(const TextRequest& request, int pixelSize, Window window, Entry& entry,
                          FrameStats& stats) {
    Forget(entry);
    // Set after Forget, which clears it, and before the early returns, so a failure is remembered
    // and not tried again each frame for the same window.
    entry.rasterised = true;
    entry.part = window;
    const Fonts fonts = FontsOf(request, pixelSize);
    if (!fonts.drawn) return;
    m_layout.Update(fonts.measured, request.text, request.settings);
    const int count = m_layout.LineCount();
    // The ratio of the font sizes is used, not request.scale, because PixelSize rounds: 15 at
    // scale 1.5 is 22.5, drawn at 23.
    const float pitch =
        m_layout.LineHeight() * static_cast<float>(pixelSize) / static_cast<float>(request.size);
    // Each top is rounded from the exact product so that errors do not add up: a pitch of 22.4
    // gives 0, 22, 45, 67.
    const auto topOf = [&](int line) {
        return static_cast<int>(std::lround(static_cast<double>(pitch) * line));
    };
    const SurfacePtr block = NewBlock(window.width, window.height);
    if (!block) return;

    // Only the lines that cross the window: a line reaches down to the next one's top.
    const int first = std::max(0, static_cast<int>(static_cast<float>(window.y) / std::max(pitch, 1.0f)) - 1);
    for (int i = first; i < count; ++i) {
        const int top = topOf(i);
        if (top >= window.y + window.height) break;
        const int next = i + 1 < count ? topOf(i + 1) : entry.height;
        const std::string_view line = m_layout.LineText(static_cast<std::size_t>(i));
        // `first` starts a line early, so lines that end above the window are dropped here.
        if (next <= window.y || line.empty()) continue;
        SurfacePtr surface;
        int x = 0;  // where the surface's left edge is, in the text's pixels
        if (entry.whole) {
            surface.reset(fonts.drawn->RenderLine(line));
            if (surface) x = (entry.width - surface->w) / 2;
        } else {
            // The centring needs the width of the full line, since the surface below holds only
            // the cut. With a text 5000 wide, a line of 3000 and window.x = 1800, lineX is 1000
            // and `from` is 800.
            const int lineX = (entry.width - fonts.drawn->Width(line)) / 2;
            const int from = window.x - lineX, to = from + window.width;
            const LineCut shown = CutLine(*fonts.drawn, line, from, to);
            if (shown.text.empty()) continue;
            surface.reset(fonts.drawn->RenderLine(shown.text));
            x = lineX + shown.x;
        }
        if (!surface) continue;
        ++stats.ttfRenders;
        // Copied, not blended, so antialiased edges keep their alpha; a line's surface is cut at
        // the next line's top so it cannot wipe the line above.
        SDL_Rect from{0, 0, surface->w, surface->h};
        if (i + 1 < count) from.h = std::min(surface->h, next - top);
        // May start left of or above the block; SDL clips the blit to it.
        SDL_Rect to{x - window.x, top - window.y, surface->w, from.h};
        SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(surface.get(), &from, block.get(), &to);
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(&m_renderer, block.get()));
    if (!texture) return;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    entry.texture = std::move(texture);
    // Four bytes a pixel, counted only once the texture exists, so a failed one adds nothing to
    // m_bytes.
    entry.bytes = 4 * static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height);
    m_bytes += entry.bytes;
}

// Keeps the measured size, so the entry can be rasterised again without Measure. Zeroing `bytes`
// makes a second call harmless to m_bytes.
void TextCache::Forget(Entry& entry) {
    entry.texture.reset();
    m_bytes -= entry.bytes;
    entry.bytes = 0;
    entry.rasterised = false;
}

void TextCache::LetGoOfAll() {
    m_entries.clear();
    m_bytes = 0;
}

void TextCache::EndFrame() {
    ++m_frame;
    // The sweep runs every 15th frame, so texts outlive their limit a little: a large one last
    // drawn in frame 10 is kept at 15 (age 5) and dropped at 30 (age 20).
    if (m_frame % kKeptFramesLarge == 0) {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            Entry& entry = it->second;
            const std::uint64_t keptFor = entry.bytes >= kLargeBytes ? kKeptFramesLarge : kKeptFrames;
            if (m_frame - entry.lastUsed <= keptFor) {
                ++it;
                continue;
            }
            Forget(entry);
            it = m_entries.erase(it);
        }
    }
    if (m_bytes <= kBudgetBytes) return;
    // Over the budget: the least recently drawn go first, never one the last frame drew.
    std::vector<decltype(m_entries)::iterator> idle;
    // m_frame has already moved on, so at 101 a text drawn in the frame just ended has lastUsed
    // 100 and is passed over. The total can therefore stay above the budget.
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->second.texture && it->second.lastUsed + 1 < m_frame) idle.push_back(it);
    std::sort(idle.begin(), idle.end(),
              [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : idle) {
        if (m_bytes <= kBudgetBytes) break;
        Forget(it->second);
        // Erasing from a std::map leaves the other iterators valid, so the rest of `idle` can
        // still be used.
        m_entries.erase(it);
    }
}

}  // namespace rr::render
