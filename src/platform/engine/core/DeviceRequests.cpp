/*
 * Keeps at most one rumble and one tilt request until the device reader takes them.
 */
#include "platform/engine/core/DeviceRequests.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/core/Engine.hpp"

namespace rr {
namespace {

float Clamped(float value, float highest) {
    // The finite check comes first because std::clamp passes NaN through. Infinity also becomes 0,
    // not `highest`.
    return std::isfinite(value) ? std::clamp(value, 0.0f, highest) : 0.0f;
}

}  // namespace

DeviceRequests& DeviceRequests::Of(Engine& engine) {
    return engine.Services().Get<DeviceRequests>();
}

void DeviceRequests::RequestRumble(Rumble rumble) {
    // Long enough for any hit; a wild value must not leave a pad shaking for minutes.
    constexpr float kLongestSeconds = 2.0f;
    rumble.strength = Clamped(rumble.strength, 1.0f);
    rumble.seconds = Clamped(rumble.seconds, kLongestSeconds);
    if (rumble.strength <= 0.0f || rumble.seconds <= 0.0f) return;
    // Counts the request even if a stronger one keeps the slot.
    ++m_rumbles;
    // On equal strength the earlier rumble stays.
    if (!m_rumble || rumble.strength > m_rumble->strength) m_rumble = rumble;
}

std::optional<Rumble> DeviceRequests::TakeRumble() {
    return std::exchange(m_rumble, std::nullopt);
}

bool DeviceRequests::TakeTiltLevel() {
    return std::exchange(m_tiltLevel, false);
}

}  // namespace rr
