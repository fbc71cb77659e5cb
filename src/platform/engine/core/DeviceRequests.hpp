#pragma once
// What the game asks of the devices in the player's hands, without knowing which exist: a rumble
// when the vehicle is hit, and taking the way the device is held now as level for tilt steering.
// The game posts; whoever reads the devices (the window's input router) takes the requests once a
// frame. Where nobody takes them (a headless run) a request waits in its one slot and a newer one
// replaces it, so nothing piles up.

#include <optional>

#include "platform/engine/core/EngineServices.hpp"

namespace rr {

class Engine;

/// A rumble of the gamepad.
struct Rumble {
    /// 0..1 of the motors' strength.
    float strength = 1.0f;
    /// How long, seconds.
    float seconds = 0.3f;
};

class DeviceRequests final : public EngineService {
public:
    /// The engine's requests (created on first use).
    static DeviceRequests& Of(Engine& engine);

    /// The vehicle was hit. Of several before the next take the strongest is felt. Values outside 0..1 (or
    /// not numbers) are clamped (or read as 0) and a rumble of no strength or time is dropped.
    void RequestRumble(Rumble rumble);
    /// The player wants the device's hold, as the next reading finds it, to be level.
    void RequestTiltLevel() { m_tiltLevel = m_tiltLevelPending = true; }

    /// The rumble asked for since the last take, if any; the slot is empty after.
    std::optional<Rumble> TakeRumble();
    /// Whether a new level was asked for since the last take; false after.
    bool TakeTiltLevel();
    /// The reader has found the level asked for.
    void TiltLevelTaken() { m_tiltLevelPending = false; }

    /// Whether a level was asked for and no reading has become it yet (the settings show "hold
    /// still": on a device without an accelerometer it stays so).
    bool TiltLevelPending() const { return m_tiltLevelPending; }
    /// Rumbles asked for since the engine started, taken or not.
    int RumblesRequested() const { return m_rumbles; }

private:
    std::optional<Rumble> m_rumble;
    bool m_tiltLevel = false;
    bool m_tiltLevelPending = false;
    int m_rumbles = 0;
};

}  // namespace rr
