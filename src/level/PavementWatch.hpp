#pragma once
// Time the player's car spends with its centre on the pavement, noted in the drive's
// DrivingRecord as it happens. The car's position is looked at a few times a second of game time
// (every kCheckSeconds), not every frame: each look credits the time since the one before to the
// pavement when the car is then off every road surface and moving. A paused game (time scale 0)
// adds nothing; nothing is allocated.

#include "platform/engine/base/Math.hpp"

namespace rr {

class DrivingRecord;
class RoadArea;

class PavementWatch {
public:
    static constexpr float kCheckSeconds = 0.25f;  ///< game time between looks
    static constexpr float kMovingKmh = 1.0f;      ///< slower than this, the car stands still

    /// `seconds` of game time have passed; the car is at `position` going `speedKmh`.
    void Advance(float seconds, Vec2 position, float speedKmh, const RoadArea& roads, DrivingRecord& record);

private:
    float m_sinceLook = 0.0f;
};

}  // namespace rr
