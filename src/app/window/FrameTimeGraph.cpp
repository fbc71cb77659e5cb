/*
 * Keeps recent frame times in a ring buffer and turns them into bars or a line of text. Add writes
 * at m_next and, once the ring is full, overwrites the oldest time; Draw and Summary read the
 * m_count filled entries and leave the ring as it was. Draw does change the renderer's blend mode
 * and draw colour and does not restore them.
 */
#include "app/window/FrameTimeGraph.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rr::window {
namespace {

constexpr float kPixelsPerMillisecond = 3.0f;
constexpr float kTargetSeconds = 1.0f / 60.0f;

}  // namespace

void FrameTimeGraph::Add(double seconds) {
    m_seconds[m_next] = static_cast<float>(seconds);
    m_next = (m_next + 1) % kFrames;
    m_count = std::min(m_count + 1, kFrames);
}

void FrameTimeGraph::Draw(SDL_Renderer& renderer, int screenHeight) const {
    const float base = static_cast<float>(screenHeight) - 8.0f;
    SDL_SetRenderDrawBlendMode(&renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(&renderer, 0, 0, 0, 140);
    const SDL_FRect panel{4.0f, base - 80.0f, static_cast<float>(kFrames) * 2.0f + 8.0f, 84.0f};
    SDL_RenderFillRectF(&renderer, &panel);
    for (std::size_t i = 0; i < m_count; ++i) {
        // Oldest first: with 3 frames kept and m_next at 3, i = 0 gives (3 + 180 - 3 + 0) % 180 =
        // 0; with the ring full and m_next at 5 it gives 5.
        const std::size_t slot = (m_next + kFrames - m_count + i) % kFrames;
        const float ms = m_seconds[slot] * 1000.0f;
        // The cap is reached at about 25.3 ms, so a longer frame's bar stays inside the panel.
        const float height = std::min(76.0f, ms * kPixelsPerMillisecond);
        // Green within a 60 Hz frame, amber within two, red beyond.
        if (m_seconds[slot] <= kTargetSeconds * 1.05f)
            SDL_SetRenderDrawColor(&renderer, 80, 220, 120, 230);
        else if (m_seconds[slot] <= kTargetSeconds * 2.0f)
            SDL_SetRenderDrawColor(&renderer, 240, 190, 60, 230);
        else
            SDL_SetRenderDrawColor(&renderer, 240, 70, 60, 230);
        const SDL_FRect bar{8.0f + static_cast<float>(i) * 2.0f, base - height, 2.0f, height};
        SDL_RenderFillRectF(&renderer, &bar);
    }
    SDL_SetRenderDrawColor(&renderer, 255, 255, 255, 160);
    const float target = base - kTargetSeconds * 1000.0f * kPixelsPerMillisecond;
    SDL_RenderDrawLineF(&renderer, 8.0f, target, 8.0f + static_cast<float>(kFrames) * 2.0f, target);
}

std::string FrameTimeGraph::Summary() const {
    if (m_count == 0) return "no frames yet";
    double total = 0.0, worst = 0.0;
    for (std::size_t i = 0; i < m_count; ++i) {
        total += m_seconds[i];
        worst = std::max(worst, static_cast<double>(m_seconds[i]));
    }
    // The rate comes from the mean time: frames of 10 and 30 ms give 20 ms, so 50 fps.
    const double mean = total / static_cast<double>(m_count);
    char text[96];
    std::snprintf(text, sizeof text, "%.0f fps, %.1f ms (worst %.1f ms)", mean > 0.0 ? 1.0 / mean : 0.0,
                  mean * 1000.0, worst * 1000.0);
    return text;
}

}  // namespace rr::window
