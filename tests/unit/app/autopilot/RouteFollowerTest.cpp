// The autopilot's route following, on a kinematic car (the bicycle model the vehicle package's
// steering follows): the car keeps to the road through corners of either hand, signals each turn
// before it and not after, slows for it, stops at the route's end, and a route that crosses
// itself is driven in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

#include "app/autopilot/RouteFollower.hpp"

namespace {

using rr::Guidance;
using rr::RouteFollower;
using rr::SteeringGeometry;
using rr::Turn;
using rr::Vec2;

constexpr float kStep = 0.02f;         // s, as the physics steps
constexpr float kCruise = 12.5f;       // m/s
constexpr float kAcceleration = 3.0f;  // m/s² the kinematic car speeds up or slows down at
constexpr float kRadToDeg = 57.2957795f;

/// A car that turns exactly as its wheels point and reaches the wanted speed at a fixed rate.
struct KinematicCar {
    Vec2 position;
    float heading = 0.0f;  // degrees, counter-clockwise, 0 faces +y
    float speed = 0.0f;

    void Step(const Guidance& g, const SteeringGeometry& geometry) {
        const float change = std::clamp(g.speed - speed, -kAcceleration * kStep, kAcceleration * kStep);
        speed = std::max(0.0f, speed + change);
        const float wheel = g.steer * geometry.LockAt(speed) * rr::kDegToRad;
        heading -= speed * std::tan(wheel) / geometry.wheelbase * kStep * kRadToDeg;
        position = position + rr::Rotated({0.0f, 1.0f}, heading) * (speed * kStep);
    }
};

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t =
        std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    return (p - (a + ab * t)).Length();
}

float DistanceToRoute(Vec2 p, const std::vector<Vec2>& nodes) {
    float nearest = 1e9f;
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
        nearest = std::min(nearest, DistanceToSegment(p, nodes[i], nodes[i + 1]));
    return nearest;
}

struct Drive {
    float farthestFromRoad = 0.0f;  // m from the road-centre lines
    float largestProgressJump = 0.0f;
    bool reachedEnd = false;
};

/// Drives the plan from the first node, facing the second, until it stands at the end; `watch`
/// sees the car and the guidance at every step.
template <class Watch>
Drive DriveRoute(RouteFollower& route, const std::vector<Vec2>& nodes, const SteeringGeometry& geometry,
                 Watch&& watch) {
    KinematicCar car;
    car.position = nodes[0];
    const Vec2 first = nodes[1] - nodes[0];
    car.heading = -std::atan2(first.x, first.y) * kRadToDeg;
    Drive drive;
    float progress = 0.0f;
    for (int step = 0; step < 20000; ++step) {
        const Guidance g = route.Follow(car.position, car.heading, car.speed);
        watch(car, g);
        drive.largestProgressJump = std::max(drive.largestProgressJump, route.Progress() - progress);
        progress = route.Progress();
        if (g.remaining < 1.0f && car.speed < 0.1f) {
            drive.reachedEnd = true;
            break;
        }
        car.Step(g, geometry);
        drive.farthestFromRoad = std::max(drive.farthestFromRoad, DistanceToRoute(car.position, nodes));
    }
    return drive;
}

SteeringGeometry Hatchback() {
    return {2.5f, 38.0f, 9.0f, 55.0f / 3.6f};
}
SteeringGeometry Van() {
    return {3.2f, 28.0f, 7.0f, 50.0f / 3.6f};
}

struct CornerCase {
    const char* name;
    std::vector<Vec2> nodes;  // a straight, a corner at nodes[1], a straight
    Turn turn;
    SteeringGeometry geometry;
};

void PrintTo(const CornerCase& c, std::ostream* out) {
    *out << c.name;
}

class RouteFollowerCorner : public testing::TestWithParam<CornerCase> {};

TEST_P(RouteFollowerCorner, KeepsToTheRoadSignalsAndSlows) {
    const CornerCase& c = GetParam();
    RouteFollower route;
    ASSERT_TRUE(route.Plan(c.nodes, c.geometry, kCruise));

    const Vec2 corner = c.nodes[1];
    float topSpeed = 0.0f;
    float cornerSpeed = kCruise;
    bool signalledBefore = false;
    bool signalledFarAway = false;
    bool signalledWrongWay = false;
    const Drive drive =
        DriveRoute(route, c.nodes, c.geometry, [&](const KinematicCar& car, const Guidance& g) {
            const float toCorner = (corner - car.position).Length();
            const bool before = (car.position - c.nodes[0]).Length() < (corner - c.nodes[0]).Length();
            topSpeed = std::max(topSpeed, car.speed);
            if (toCorner < 6.0f) cornerSpeed = std::min(cornerSpeed, car.speed);
            if (g.signal != Turn::None && g.signal != c.turn) signalledWrongWay = true;
            if (g.signal == c.turn && before && toCorner < 40.0f) signalledBefore = true;
            // Far before the corner, and well after it, the lights are off.
            if (g.signal != Turn::None && (toCorner > 50.0f || (!before && toCorner > 15.0f)))
                signalledFarAway = true;
        });

    EXPECT_TRUE(drive.reachedEnd);
    EXPECT_LT(drive.farthestFromRoad, 4.0f) << "the road is 24 m wide; the car must stay well inside";
    EXPECT_TRUE(signalledBefore);
    EXPECT_FALSE(signalledFarAway);
    EXPECT_FALSE(signalledWrongWay);
    EXPECT_GT(topSpeed, 0.9f * kCruise);
    EXPECT_LT(cornerSpeed, 0.6f * kCruise);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, RouteFollowerCorner,
    testing::Values(
        CornerCase{"RightTurnNorthToEast", {{80, 0}, {80, 80}, {160, 80}}, Turn::Right, Hatchback()},
        CornerCase{"LeftTurnEastToNorth", {{0, 80}, {80, 80}, {80, 160}}, Turn::Left, Hatchback()},
        CornerCase{"LeftTurnSouthToEast", {{0, 160}, {0, 80}, {80, 80}}, Turn::Left, Van()},
        CornerCase{"RightTurnWestToNorth", {{160, 0}, {80, 0}, {80, 80}}, Turn::Right, Van()}),
    [](const testing::TestParamInfo<CornerCase>& param) { return param.param.name; });

TEST(RouteFollower, DrivesARouteThatCrossesItselfInOrder) {
    // North through (0, 50), round a block, then west through (0, 50) again.
    const std::vector<Vec2> nodes{{0, 0}, {0, 100}, {50, 100}, {50, 50}, {-60, 50}};
    RouteFollower route;
    ASSERT_TRUE(route.Plan(nodes, Hatchback(), kCruise));
    // The lights as the car comes within 8 m of each corner, in the order it reaches them.
    std::vector<std::pair<std::size_t, Turn>> atCorners;
    const Drive drive =
        DriveRoute(route, nodes, Hatchback(), [&](const KinematicCar& car, const Guidance& g) {
            for (std::size_t corner = 1; corner + 1 < nodes.size(); ++corner) {
                const bool seen = std::any_of(atCorners.begin(), atCorners.end(),
                                              [&](const auto& entry) { return entry.first == corner; });
                if (!seen && (car.position - nodes[corner]).Length() < 8.0f)
                    atCorners.emplace_back(corner, g.signal);
            }
        });
    EXPECT_TRUE(drive.reachedEnd);
    EXPECT_LT(drive.largestProgressJump, 2.0f) << "progress skipped part of the route at the crossing";
    const std::vector<std::pair<std::size_t, Turn>> expected{
        {1, Turn::Right}, {2, Turn::Right}, {3, Turn::Right}};
    EXPECT_EQ(atCorners, expected);
}

TEST(RouteFollower, NeedsTwoDistinctNodesAndAPositiveSpeed) {
    RouteFollower route;
    EXPECT_FALSE(route.Plan(std::vector<Vec2>{{5, 5}, {5, 5}}, Hatchback(), kCruise));
    EXPECT_FALSE(route.IsPlanned());
    const Guidance none = route.Follow({0, 0}, 0.0f, 3.0f);
    EXPECT_EQ(none.steer, 0.0f);
    EXPECT_EQ(none.speed, 0.0f);
    EXPECT_FALSE(route.Plan(std::vector<Vec2>{{0, 0}, {0, 50}}, Hatchback(), 0.0f));
    EXPECT_TRUE(route.Plan(std::vector<Vec2>{{0, 0}, {0, 50}, {0, 50}}, Hatchback(), kCruise));
    EXPECT_NEAR(route.Length(), 50.0f, 1e-3f);
}

}  // namespace

namespace {

// Each straight of a route moved to a lane lies parallel to its own, the lane's distance to the
// given side of the direction of travel, through corners of either hand and a shallow bend.
TEST(OffsetRouteTest, EveryStraightMovesToItsLaneOnTheGivenSide) {
    const std::vector<Vec2> route{{0, 0}, {0, 40}, {40, 40}, {40, 0}, {40, 0}, {80, 0}, {100, 30}, {100, 60}};
    for (const float toRight : {4.0f, -4.0f}) {
        const std::vector<Vec2> lane = rr::OffsetRoute(route, toRight);
        ASSERT_EQ(lane.size(), route.size() - 1) << "the repeated node is dropped";
        std::vector<Vec2> distinct;
        for (Vec2 node : route)
            if (distinct.empty() || node.x != distinct.back().x || node.y != distinct.back().y)
                distinct.push_back(node);
        for (std::size_t i = 0; i + 1 < distinct.size(); ++i) {
            const Vec2 along = distinct[i + 1] - distinct[i];
            const Vec2 d = along * (1.0f / along.Length());
            const Vec2 right{d.y, -d.x};
            // Both ends of the moved straight sit `toRight` to the right of the original line.
            for (const Vec2 end : {lane[i], lane[i + 1]}) {
                const Vec2 off = end - distinct[i];
                EXPECT_NEAR(off.x * right.x + off.y * right.y, toRight, 1e-3f)
                    << "straight " << i << ", offset " << toRight;
            }
        }
    }
}

TEST(OffsetRouteTest, NoOffsetOrTooFewNodesGiveTheRouteBack) {
    const std::vector<Vec2> route{{0, 0}, {0, 40}, {40, 40}};
    const std::vector<Vec2> same = rr::OffsetRoute(route, 0.0f);
    ASSERT_EQ(same.size(), route.size());
    for (std::size_t i = 0; i < route.size(); ++i) EXPECT_EQ(same[i].x, route[i].x);
    EXPECT_EQ(rr::OffsetRoute(std::vector<Vec2>{{1, 1}}, 4.0f).size(), 1u);
}

}  // namespace
