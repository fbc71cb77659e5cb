#pragma once
// How the player's hands are read: dead zones of the gamepad, the on-screen steering wheel's lock
// and return, and the tilt's calibration range and sensitivity. The defaults are the game's.

namespace rr {

struct InputSettings {
    // --- gamepad -------------------------------------------------------------------------------
    /// 0..1 of the stick's travel that still counts as centred.
    float stickDeadZone = 0.15f;
    /// 0..1 of the stick's travel beyond which it also presses the on-screen steering buttons.
    float stickPressShare = 0.5f;
    /// 0..1 of a trigger's travel that still counts as released.
    float triggerDeadZone = 0.1f;
    /// The open gamepads rumble when the game asks (a hit); the menu's rumble setting.
    bool rumble = true;

    // --- on-screen steering wheel ----------------------------------------------------------------
    /// Degrees of full lock either way; the wheel steers angle / wheelMaxDegrees.
    float wheelMaxDegrees = 450.0f;
    /// 1/s: let go, the wheel covers this share of its way back per second (an exponential
    /// return, quick at first and gentle at the end)...
    float wheelReturnRate = 6.0f;
    /// ...but never slower than this many degrees per real second, so it settles in finite time.
    float wheelMinDegreesPerSecond = 120.0f;
    /// A finger nearer the wheel's centre than this share of its radius turns nothing: the
    /// direction from the centre is too unsteady there.
    float wheelInnerShare = 0.1f;

    // --- tilt ------------------------------------------------------------------------------------
    /// Degrees of tilt from level (turning the device like a wheel) that steer fully.
    float tiltFullLockDegrees = 30.0f;
    /// Multiplies the tilt's steering; the menu's sensitivity setting.
    float tiltSensitivity = 1.0f;
    /// Degrees either side of level that steer nothing.
    float tiltDeadZoneDegrees = 2.0f;
    /// m/s²: with less gravity than this in the screen's plane (a device lying flat) the turn
    /// cannot be read, and the tilt keeps its last reading.
    float tiltMinInPlaneGravity = 2.0f;
};

}  // namespace rr
