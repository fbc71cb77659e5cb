#pragma once
// Steering by tilting the device like a steering wheel, from its accelerometer. A reading is the
// acceleration in m/s² along the device's own axes (x to the right and y up its natural, portrait
// screen, z out of the screen), gravity included, so a device at rest reads gravity "up". The
// turn is the direction of gravity in the screen's plane; a calibration takes the turn it is held
// at as level, so landscape either way round and any comfortable hold steer alike. Turning the
// device clockwise steers right.
//
// Readings that are not numbers are ignored; so is the turn of a device lying flat (too little
// gravity in the screen's plane to tell), which keeps the last steering.

#include <optional>

#include "platform/input/InputSettings.hpp"

namespace rr {

class Tilt {
public:
    explicit Tilt(const InputSettings& settings) : m_settings(settings) {}

    /// One accelerometer reading, m/s². The first usable one after a calibration is level.
    void Read(float x, float y, float z);
    /// The next usable reading becomes level.
    void Calibrate() {
        m_level.reset();
        m_steer = 0.0f;
    }

    /// -1..1: the tilt's steering; 0 before a usable reading.
    float Steer() const { return m_steer; }
    /// Whether any usable reading came since the start (a device with an accelerometer).
    bool HasReadings() const { return m_hasReadings; }

private:
    const InputSettings& m_settings;
    std::optional<float> m_level;  ///< the turn taken as level, degrees
    float m_steer = 0.0f;
    bool m_hasReadings = false;
};

}  // namespace rr
