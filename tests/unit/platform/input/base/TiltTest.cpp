// Tilt steering from accelerometer readings: the first usable reading (or the first after a
// calibration) is level, turning the device clockwise steers right, the dead zone, full lock and
// sensitivity, any hold (landscape either way) calibrates alike, and readings that are not
// numbers or come from a device lying flat change nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/input/base/Tilt.hpp"

namespace rr {
namespace {

constexpr float kGravity = 9.80665f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Reading {
    float x, y, z;
};

/// The reading of a device upright and turned `degrees` clockwise, as the user sees its screen.
Reading Turned(float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    return {-std::sin(r) * kGravity, std::cos(r) * kGravity, 0.0f};
}

struct TiltCase {
    const char* name;
    std::vector<Reading> readings;
    float steer;
    float sensitivity = 1.0f;
};
void PrintTo(const TiltCase& c, std::ostream* out) {
    *out << c.name;
}

class TiltReadingTest : public ::testing::TestWithParam<TiltCase> {};

TEST_P(TiltReadingTest, Steers) {
    const TiltCase& c = GetParam();
    InputSettings settings;  // full lock at 30 degrees, 2 degrees dead either side
    settings.tiltSensitivity = c.sensitivity;
    Tilt tilt(settings);
    for (const Reading& r : c.readings) tilt.Read(r.x, r.y, r.z);
    EXPECT_NEAR(tilt.Steer(), c.steer, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, TiltReadingTest,
    ::testing::Values(
        TiltCase{"NoReadingSteersNothing", {}, 0}, TiltCase{"TheFirstReadingIsLevel", {Turned(40)}, 0},
        TiltCase{"ClockwiseSteersRight", {Turned(0), Turned(16)}, 0.5f},
        TiltCase{"AnticlockwiseSteersLeft", {Turned(0), Turned(-16)}, -0.5f},
        TiltCase{"WithinTheDeadZone", {Turned(0), Turned(1.5f)}, 0},
        TiltCase{"PastFullLock", {Turned(0), Turned(70)}, 1},
        TiltCase{"HeldLandscapeIsLevelThere", {Turned(90), Turned(106)}, 0.5f},
        TiltCase{"HeldTheOtherWayRound", {Turned(-90), Turned(-74)}, 0.5f},
        TiltCase{"AcrossTheHalfTurn", {Turned(175), Turned(191)}, 0.5f},
        TiltCase{"Sensitivity", {Turned(0), Turned(9)}, 0.5f, 2.0f},
        TiltCase{
            "NotANumberIsIgnored", {Turned(0), Turned(16), {kNaN, 1, 0}, {1, kNaN, 0}, {1, 1, kNaN}}, 0.5f},
        TiltCase{"NotANumberFirstIsNoLevel", {{kNaN, kNaN, kNaN}, Turned(20), Turned(36)}, 0.5f},
        TiltCase{"LyingFlatKeepsTheLastSteering", {Turned(0), Turned(16), {0.3f, 0.2f, kGravity}}, 0.5f},
        TiltCase{"TiltedTowardsTheUserStillReadsTheTurn",
                 {Turned(0), {Turned(16).x * 0.5f, Turned(16).y * 0.5f, kGravity * 0.87f}},
                 0.5f}),
    [](const ::testing::TestParamInfo<TiltCase>& run) { return std::string(run.param.name); });

TEST(TiltTest, CalibratingTakesTheNextHoldAsLevel) {
    InputSettings settings;
    Tilt tilt(settings);
    tilt.Read(Turned(0).x, Turned(0).y, 0);
    tilt.Read(Turned(16).x, Turned(16).y, 0);
    tilt.Calibrate();
    EXPECT_EQ(tilt.Steer(), 0.0f);
    tilt.Read(Turned(16).x, Turned(16).y, 0);
    EXPECT_NEAR(tilt.Steer(), 0.0f, 1e-5f);
    tilt.Read(Turned(32).x, Turned(32).y, 0);
    EXPECT_NEAR(tilt.Steer(), 0.5f, 1e-4f);
    EXPECT_TRUE(tilt.HasReadings());
}

// The player's level: taken from the next reading when asked, kept over entering the tilt
// scheme again, and given back from where it is stored.
TEST(TiltPlayerLevelTest, TheNextReadingBecomesThePlayersLevelAndStaysOverACalibration) {
    InputSettings settings;
    Tilt tilt(settings);
    tilt.Read(Turned(0).x, Turned(0).y, 0);
    tilt.TakeNextAsPlayerLevel();
    EXPECT_TRUE(tilt.TakingPlayerLevel());
    tilt.Read(kNaN, kGravity, 0);
    EXPECT_TRUE(tilt.TakingPlayerLevel()) << "a reading that is not a number is not a level";
    tilt.Read(Turned(-90).x, Turned(-90).y, 0);  // landscape
    ASSERT_TRUE(tilt.PlayerLevel());
    EXPECT_NEAR(*tilt.PlayerLevel(), -90.0f, 1e-3f);
    tilt.Calibrate();
    tilt.Read(Turned(-74).x, Turned(-74).y, 0);
    EXPECT_NEAR(tilt.Steer(), 0.5f, 1e-4f) << "the player's level holds over entering the scheme";

    Tilt later(settings);
    later.SetPlayerLevel(*tilt.PlayerLevel());
    later.Read(Turned(-106).x, Turned(-106).y, 0);
    EXPECT_NEAR(later.Steer(), -0.5f, 1e-4f) << "a stored level steers from the first reading";
    later.SetPlayerLevel(std::nullopt);
    later.Calibrate();
    later.Read(Turned(-106).x, Turned(-106).y, 0);
    EXPECT_EQ(later.Steer(), 0.0f) << "without it the hold on entering is level again";
}

}  // namespace
}  // namespace rr
