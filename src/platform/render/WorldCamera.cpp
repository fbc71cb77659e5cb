/*
 * Turns a car's pose and speed into an aim point, eases a stored centre towards it, and projects
 * ground metres to pixels around that centre. Follow has to run before ToScreen in a frame, since
 * the projection reads the centre it leaves behind.
 */
#include "platform/render/WorldCamera.hpp"

#include <algorithm>
#include <cmath>

namespace rr::render {

Vec2 WorldCamera::LookAhead(Vec2 position, float rotation, float speedKmh) {
    const float speed = std::isfinite(speedKmh) ? std::max(0.0f, speedKmh) / 3.6f : 0.0f;
    const float ahead = std::min(kMaxLookAhead, speed * kLookAheadSeconds);
    return position + Rotated({0.0f, 1.0f}, rotation) * ahead;
}

void WorldCamera::Follow(Vec2 target, double now) {
    if (!std::isfinite(target.x) || !std::isfinite(target.y)) return;
    if (!m_started || (target - m_centre).Length() > kJumpDistance) {
        m_started = true;
        m_centre = target;
        m_last = now;
        return;
    }
    const double seconds = now - m_last;
    m_last = now;
    if (!(seconds > 0.0)) return;  // the same frame drawn again: the view stays
    // Elapsed time in the exponent makes the pace independent of frame rate: two steps of 0.125 s
    // cover the same 63% of the way as one of 0.25 s.
    const float follow = static_cast<float>(1.0 - std::exp(-seconds / kSmoothingSeconds));
    m_centre = m_centre + (target - m_centre) * follow;
}

float WorldCamera::PixelsPerMetre(ScreenSize screen) {
    const int shorter = std::min(screen.width, screen.height);
    return shorter > 0 ? static_cast<float>(shorter) / kMetresAcross : 0.0f;
}

Vec2 WorldCamera::ToScreen(Vec2 world, ScreenSize screen) const {
    const float scale = PixelsPerMetre(screen);
    return {static_cast<float>(screen.width) * 0.5f + (world.x - m_centre.x) * scale,
            static_cast<float>(screen.height) * 0.5f - (world.y - m_centre.y) * scale};
}

}  // namespace rr::render
