/*
 * Checks which points count as road and how time off the road reaches the driving record.
 * RoadArea::Of gathers the road surfaces from a scene's Roads group, and Contains tests a point
 * against them, turned ones included. PavementWatch takes the car's position and speed frame by
 * frame and passes moving time off those surfaces to a DrivingRecord. The scene tests load JSON
 * through the fixture; the watch test adds its one road by hand and needs no engine.
 */
#include "level/RoadArea.hpp"

#include <gtest/gtest.h>

#include "LevelFixture.hpp"
#include "level/DrivingRecord.hpp"
#include "level/PavementWatch.hpp"
#include "platform/engine/core/Scene.hpp"

namespace rr {
namespace {

class RoadAreaTest : public test::LevelFixture {};

// A city corner as the level scene lays it out: a road north-south, a road east-west meeting it at
// a junction, and one road turned 45 degrees, with ground and a building outside the group.
constexpr const char* kCorner = R"([
  {"name": "City", "children": [
    {"name": "Ground", "children": [
      {"name": "Ground tile", "position": [0, 0], "components": [{"type": "Image", "sprite": "ground", "size": [200, 200]}]}
    ]},
    {"name": "Roads", "children": [
      {"name": "Avenue", "position": [0, 50], "components": [{"type": "Image", "sprite": "road-ns", "size": [16, 100]}]},
      {"name": "Street", "position": [50, 0], "components": [{"type": "Image", "sprite": "road-ew", "size": [100, 16]}]},
      {"name": "Junction", "position": [0, 0], "components": [{"type": "Image", "sprite": "junction", "size": [16, 16]}]},
      {"name": "Slip road", "position": [-50, -50], "rotation": 45,
       "components": [{"type": "Image", "sprite": "road-ns", "size": [4, 40]}]},
      {"name": "Sign", "position": [30, 30]}
    ]},
    {"name": "Block", "position": [40, 40], "components": [{"type": "BoxCollider", "size": [40, 40]}, {"type": "Image", "sprite": "building"}]}
  ]}
])";

// Sizes are full widths around the centre: the avenue at (0, 50) with size 16 by 100 covers x from
// -8 to 8 and y from 0 to 100. So x = 8 is still on it, while 8.1 is off.
TEST_F(RoadAreaTest, APointIsOnTheRoadOnlyInsideARoadSurface) {
    Load(kCorner);
    const RoadArea roads = RoadArea::Of(*TheEngine().ActiveScene());
    struct Case {
        Vec2 point;
        bool onRoad;
        const char* where;
    };
    // The last two cases tell a turned test from a plain box. (-60, -40) lies 14.1 from the slip
    // road's centre, straight along it and within its half length of 20. (-50, -65) lies 15 below
    // the centre, which an unturned box would accept, but 10.6 to the side of the turned road,
    // whose half width is 2.
    for (const Case c : {
             Case{{0, 60}, true, "on the avenue"},
             Case{{7.9f, 99}, true, "at the avenue's far kerb"},
             Case{{8, 60}, true, "on the avenue's edge"},
             Case{{8.1f, 60}, false, "just past the avenue's edge"},
             Case{{-9, 60}, false, "on the avenue's other pavement"},
             Case{{0, 101}, false, "past the avenue's end"},
             Case{{70, -7}, true, "on the street"},
             Case{{70, 9}, false, "beside the street"},
             Case{{0, 0}, true, "in the junction"},
             Case{{40, 40}, false, "in the building"},
             Case{{30, 30}, false, "at an object of the group without an image"},
             Case{{-60, -40}, true, "along the turned slip road"},
             Case{{-50, -65}, false, "inside the slip road's unturned box, off the road itself"},
         }) {
        EXPECT_EQ(roads.Contains(c.point), c.onRoad) << c.where;
    }
}

TEST_F(RoadAreaTest, ASceneWithoutRoadsKnowsNone) {
    // The ground has an image but there is no Roads group, so the area stays empty and even the
    // ground's own centre is not road.
    Load(
        R"([{"name": "City", "children": [{"name": "Ground", "components": [{"type": "Image", "size": [9, 9]}]}]}])");
    const RoadArea roads = RoadArea::Of(*TheEngine().ActiveScene());
    EXPECT_TRUE(roads.Empty());
    EXPECT_FALSE(roads.Contains({0, 0}));
}

TEST(PavementWatchTest, CountsMovingTimeOffTheRoadAtEachLook) {
    RoadArea roads;
    // Centre, size and turn: the road reaches from x = -8 to 8, so a car at x = 20 is off it.
    roads.Add({0, 0}, {16, 100}, 0.0f);
    DrivingRecord record;
    record.Begin();
    PavementWatch watch;
    const float frame = 1.0f / 60.0f;
    for (int i = 0; i < 60; ++i) watch.Advance(frame, {0, 0}, 30.0f, roads, record);  // on the road
    EXPECT_EQ(record.Count(), 0u);
    // Speed 0: standing beside the road adds no time and no row.
    for (int i = 0; i < 60; ++i) watch.Advance(frame, {20, 0}, 0.0f, roads, record);  // parked off it
    EXPECT_EQ(record.Count(), 0u);
    watch.Advance(0.0f, {20, 0}, 30.0f, roads, record);  // paused: no time passes
    EXPECT_EQ(record.Count(), 0u);
    // A negative speed still counts as moving, so backing along the pavement adds up like driving
    // forwards.
    for (int i = 0; i < 120; ++i) watch.Advance(frame, {20, 0}, -12.0f, roads, record);  // reversing
    // The watch looks at intervals and not at each frame, so the total for these 120 frames may be
    // off from 2 s by up to one interval.
    EXPECT_NEAR(record.PavementSeconds(), 2.0f, PavementWatch::kCheckSeconds);
    // Many looks added time, yet the record still holds a single entry for the pavement.
    EXPECT_EQ(record.Count(), 1u);

    // With no roads known nothing counts.
    DrivingRecord unknown;
    unknown.Begin();
    PavementWatch blind;
    // Against an empty area each point would be off the road, so a scene without roads would
    // otherwise charge the whole drive as pavement time.
    for (int i = 0; i < 120; ++i) blind.Advance(frame, {20, 0}, 30.0f, RoadArea{}, unknown);
    EXPECT_EQ(unknown.Count(), 0u);
}

}  // namespace
}  // namespace rr
