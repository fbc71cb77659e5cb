// The camera: how far it looks ahead of a car, how it follows on real time, and where it jumps.

#include "platform/render/WorldCamera.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace rr::render {
namespace {

TEST(WorldCameraTest, LooksAheadOfTheCarByItsSpeedUpToALimit) {
    struct Case {
        float rotation;
        float kmh;
        Vec2 aim;  // from a car at (10, 20)
    };
    const Case cases[] = {
        {0, 0, {10, 20}},
        {0, 36, {10, 27}},  // 10 m/s for 0.7 s, up the screen
        {90, 36, {3, 20}},  // facing west
        {180, 18, {10, 16.5f}},
        {0, 400, {10, 27.5f}},  // no further than 7.5 m
        {0, -30, {10, 20}},     // speeds are never negative
        {0, std::nanf(""), {10, 20}},
    };
    for (const Case& c : cases) {
        const Vec2 aim = WorldCamera::LookAhead({10, 20}, c.rotation, c.kmh);
        EXPECT_NEAR(aim.x, c.aim.x, 1e-4f) << c.rotation << " " << c.kmh;
        EXPECT_NEAR(aim.y, c.aim.y, 1e-4f) << c.rotation << " " << c.kmh;
    }
}

TEST(WorldCameraTest, FollowsOnRealTimeAndJumpsToFarTargets) {
    WorldCamera camera;
    camera.Follow({100, 100}, 5.0);
    EXPECT_EQ(camera.Centre(), (Vec2{100, 100})) << "the first view starts on its target";
    camera.Follow({110, 100}, 5.0);
    EXPECT_EQ(camera.Centre(), (Vec2{100, 100})) << "the same frame drawn again moved the view";
    camera.Follow({110, 100}, 5.0 + WorldCamera::kSmoothingSeconds);
    EXPECT_NEAR(camera.Centre().x, 100 + 10 * (1 - std::exp(-1.0)), 1e-3);
    for (int i = 1; i <= 60; ++i) camera.Follow({110, 100}, 5.25 + i / 60.0);
    EXPECT_NEAR(camera.Centre().x, 110, 0.1) << "a second later the view has caught up";
    camera.Follow({110, 100 + WorldCamera::kJumpDistance + 1}, 6.5);
    EXPECT_EQ(camera.Centre(), (Vec2{110, 100 + WorldCamera::kJumpDistance + 1}))
        << "a new start is jumped to";
    camera.Reset();
    camera.Follow({-5, -5}, 6.6);
    EXPECT_EQ(camera.Centre(), (Vec2{-5, -5}));
}

TEST(WorldCameraTest, ThirtyTwoMetresAcrossTheShorterSide) {
    EXPECT_FLOAT_EQ(WorldCamera::PixelsPerMetre({1280, 720}), 22.5f);
    EXPECT_FLOAT_EQ(WorldCamera::PixelsPerMetre({1080, 2400}), 33.75f);  // a phone held upright
    EXPECT_FLOAT_EQ(WorldCamera::PixelsPerMetre({0, 720}), 0.0f);
    WorldCamera camera;
    camera.Follow({50, 50}, 0.0);
    // y up on the ground, y down on the screen.
    const Vec2 p = camera.ToScreen({51, 52}, {1280, 720});
    EXPECT_FLOAT_EQ(p.x, 662.5f);
    EXPECT_FLOAT_EQ(p.y, 315.0f);
}

}  // namespace
}  // namespace rr::render
