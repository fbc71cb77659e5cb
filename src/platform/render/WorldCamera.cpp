#include "platform/render/WorldCamera.hpp"

#include <algorithm>
#include <cmath>

namespace rr::render {

Vec2 WorldCamera::LookAhead(Vec2 position, float rotation, float speedKmh) {
    const float speed = std::isfinite(speedKmh) ? std::max(0.0f, speedKmh) / 3.6f : 0.0f;
    const float ahead = std::min(kMaxLookAhead, speed * kLookAheadSeconds);
    return position + Rotated({0.0f, 1.0f}, rotation) * ahead;
}

Vec2 WorldCamera::Framing(Vec2 position, float rotation, float speedKmh, ScreenSize screen) {
    const float scale = PixelsPerMetre(screen);
    const float height = scale > 0.0f ? static_cast<float>(screen.height) / scale : 0.0f;
    // The centre lies below the car by the share of the height between it and the middle.
    return LookAhead(position, rotation, speedKmh) - Vec2{0.0f, (0.5f - kCarFromTop) * height};
}

void WorldCamera::KeepInFrame(Vec2 car, ScreenSize screen) {
    const float scale = PixelsPerMetre(screen);
    if (!m_started || !(scale > 0.0f) || !std::isfinite(car.x) || !std::isfinite(car.y)) return;
    const float width = static_cast<float>(screen.width) / scale;
    const float height = static_cast<float>(screen.height) / scale;
    // On the screen the car is (car - centre) from the middle, y up: it sits kCarHighest from the
    // top when (0.5 - kCarHighest) of the height above the centre.
    m_centre.x = std::clamp(m_centre.x, car.x - kCarAcross * width, car.x + kCarAcross * width);
    m_centre.y =
        std::clamp(m_centre.y, car.y - (0.5f - kCarHighest) * height, car.y - (0.5f - kCarLowest) * height);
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
