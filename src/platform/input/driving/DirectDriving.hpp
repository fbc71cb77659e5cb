#pragma once
// The inputs input drives directly: throttle, brake and steering written straight to the active
// player vehicle (VehicleInput::ActivePlayer) while it is driven (its controller enabled), each
// only when its value changes, so the scene's own buttons, which write the same inputs when pressed
// and released, keep working between them. A car that has just started hears only what is held.
//
// Steering is the wheel while one is shown; else the hands (keys and stick); else, in the tilt
// scheme, the tilt. This is the only part of input that knows the vehicle package.

#include <optional>

#include "platform/engine/base/Ref.hpp"

namespace rr {

class CarController;

/// What the player's hands and devices ask of the car now.
struct DriveRequest {
    float hands = 0.0f;          ///< keys and sticks, -1..1
    std::optional<float> wheel;  ///< the on-screen wheel while one is shown, -1..1
    float tilt = 0.0f;           ///< the tilt's (or the mouse's stand-in) steering, -1..1
    float throttle = 0.0f;       ///< 0..1
    float brake = 0.0f;          ///< 0..1
};

class DirectDriving {
public:
    /// The game's control scheme is the tilt (the vehicle package's mobile control type).
    static bool TiltScheme();

    /// Writes what changed of `request` to the active player vehicle.
    void Drive(const DriveRequest& request);

private:
    struct Written {
        float steer = 0.0f;
        float throttle = 0.0f;
        float brake = 0.0f;
    };

    Ref<CarController> m_driven;
    Written m_written;
};

}  // namespace rr
