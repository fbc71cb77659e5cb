/*
 * Turns accelerometer readings into steering by measuring how far gravity's direction in the
 * screen's plane lies from a stored level. The level is set directly by SetPlayerLevel or taken by
 * the next usable Read when it is missing or asked for. The result stays in m_steer until another
 * usable reading replaces it or Calibrate clears it.
 */
#include "platform/input/base/Tilt.hpp"

#include <algorithm>
#include <cmath>

namespace rr {
namespace {

constexpr float kRadToDeg = 57.29577951308232f;

}  // namespace

void Tilt::Calibrate() {
    if (m_playerLevel) return;
    m_level.reset();
    m_steer = 0.0f;
}

void Tilt::SetPlayerLevel(std::optional<float> degrees) {
    // A level given from outside cancels a pending take, or the next reading would overwrite it.
    m_takePlayerLevel = false;
    m_playerLevel = degrees && std::isfinite(*degrees);
    m_level = m_playerLevel ? degrees : std::nullopt;
}

void Tilt::TakeNextAsPlayerLevel() {
    m_takePlayerLevel = true;
}

void Tilt::Read(float x, float y, float z) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
    if (std::hypot(x, y) < m_settings.tiltMinInPlaneGravity) return;
    // Upright, gravity reads along +y; turned clockwise by a, it reads (-sin a, cos a), whose
    // atan2(x, y) is -a.
    const float turn = -std::atan2(x, y) * kRadToDeg;
    if (!m_level || m_takePlayerLevel) {
        m_level = turn;
        m_playerLevel = m_playerLevel || m_takePlayerLevel;
        m_takePlayerLevel = false;
    }
    m_hasReadings = true;
    const float fromLevel = std::remainder(turn - *m_level, 360.0f);
    const float dead = std::max(m_settings.tiltDeadZoneDegrees, 0.0f);
    // Counting from the dead zone's edge makes steering grow from 0 without a jump: with a dead
    // zone of 3, full lock at 33 and sensitivity 1, a turn of 18 gives 15 / 30 = 0.5.
    const float beyond = std::max(std::abs(fromLevel) - dead, 0.0f);
    const float range = m_settings.tiltFullLockDegrees - dead;
    const float steer =
        range > 0.0f ? std::copysign(beyond / range, fromLevel) * m_settings.tiltSensitivity : 0.0f;
    m_steer = std::isfinite(steer) ? std::clamp(steer, -1.0f, 1.0f) : 0.0f;
}

}  // namespace rr
