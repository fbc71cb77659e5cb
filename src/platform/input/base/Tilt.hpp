#pragma once
// Steering by tilting the device like a steering wheel, from its accelerometer. A reading is the
// acceleration in m/s² along the device's own axes (x to the right and y up its natural, portrait
// screen, z out of the screen), gravity included, so a device at rest reads gravity "up". The
// turn is the direction of gravity in the screen's plane; a calibration takes the turn it is held
// at as level, so landscape either way round and any comfortable hold steer alike. Turning the
// device clockwise steers right.
//
// Level is either the player's (taken when asked for and kept across runs by whoever stores it:
// SetPlayerLevel, TakeNextAsPlayerLevel) or, without one, the hold at the first usable reading
// after Calibrate (entering the tilt scheme).
//
// Readings that are not numbers are ignored; so is the turn of a device lying flat (too little
// gravity in the screen's plane to tell), which keeps the last steering.

#include <optional>

#include "platform/input/base/InputSettings.hpp"

namespace rr {

class Tilt {
public:
    explicit Tilt(const InputSettings& settings) : m_settings(settings) {}

    /// One accelerometer reading, m/s². The first usable one after a calibration is level.
    void Read(float x, float y, float z);
    /// Without a player's level, the next usable reading becomes level; with one, nothing changes.
    void Calibrate();
    /// The player's level, degrees of turn from upright (as PlayerLevel reports it), or none: the
    /// hold at the next usable reading is level. A value that is not a number counts as none.
    void SetPlayerLevel(std::optional<float> degrees);
    /// The next usable reading becomes the player's level.
    void TakeNextAsPlayerLevel();
    /// The player's level, once taken or set.
    std::optional<float> PlayerLevel() const { return m_playerLevel ? m_level : std::nullopt; }
    /// Whether a reading is awaited to become the player's level.
    bool TakingPlayerLevel() const { return m_takePlayerLevel; }

    /// -1..1: the tilt's steering; 0 before a usable reading.
    float Steer() const { return m_steer; }
    /// Whether any usable reading came since the start (a device with an accelerometer).
    bool HasReadings() const { return m_hasReadings; }

private:
    const InputSettings& m_settings;
    std::optional<float> m_level;  ///< the turn taken as level, degrees
    bool m_playerLevel = false;    ///< m_level is the player's
    bool m_takePlayerLevel = false;
    float m_steer = 0.0f;
    bool m_hasReadings = false;
};

}  // namespace rr
