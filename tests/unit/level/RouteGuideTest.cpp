/*
 * Checks the geometry behind the route guide: from a point to its distance along a route, from a
 * distance back to a point, and from a direction to an arrow. The functions are static and get all
 * they need as arguments, so no engine or scene is set up.
 */
#include "level/RouteGuide.hpp"

#include <gtest/gtest.h>

#include <string>

namespace rr {
namespace {

// Level 1's route: up the avenue, then right along the street.
const std::vector<Vec2> kRoute = {{80, 0}, {80, 80}, {160, 80}};

TEST(RouteGuideTest, PointsArePlacedAlongTheRouteByTheirNearestPoint) {
    struct Case {
        Vec2 point;
        float along;
    };
    // The route is 80 up and 80 across, 160 in all. (100, 80) is 20 into the second leg, so 80 +
    // 20 = 100; (90, 90) is nearest to (90, 80), which gives 90. Points beyond either end are held
    // at 0 and 160.
    for (const Case c : {Case{{80, 50}, 50}, Case{{100, 80}, 100}, Case{{140, 80}, 140}, Case{{74, 30}, 30},
                         Case{{80, -10}, 0}, Case{{200, 80}, 160}, Case{{90, 90}, 90}}) {
        SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
        EXPECT_NEAR(RouteGuide::DistanceAlong(kRoute, c.point), c.along, 1e-3);
    }
    EXPECT_EQ(RouteGuide::DistanceAlong({}, {5, 5}), 0.0f);
}

TEST(RouteGuideTest, APointAtADistanceFollowsTheRouteAndStopsAtItsEnds) {
    struct Case {
        float along;
        Vec2 point;
    };
    // 92 uses up the first leg's 80 and goes 12 along the second, to (92, 80).
    for (const Case c : {Case{0, {80, 0}}, Case{50, {80, 50}}, Case{92, {92, 80}}, Case{500, {160, 80}},
                         Case{-5, {80, 0}}}) {
        const Vec2 p = RouteGuide::PointAt(kRoute, c.along);
        EXPECT_NEAR(p.x, c.point.x, 1e-3) << c.along;
        EXPECT_NEAR(p.y, c.point.y, 1e-3) << c.along;
    }
}

TEST(RouteGuideTest, TheArrowIsTheNearestOfEightDirections) {
    struct Case {
        Vec2 direction;
        const char* arrow;
    };
    // Eight arrows leave each a sector of 45 degrees, 22.5 to either side. (1, 0.3) is about 16.7
    // degrees off the horizontal and so still points right. The diagonals show that the direction
    // need not have length 1.
    for (const Case c : {Case{{0, 1}, "↑"}, Case{{1, 0}, "→"}, Case{{0, -1}, "↓"}, Case{{-1, 0}, "←"},
                         Case{{1, 1}, "↗"}, Case{{-1, 1}, "↖"}, Case{{-1, -1}, "↙"}, Case{{1, -1}, "↘"},
                         Case{{1, 0.3f}, "→"}, Case{{0.3f, 1}, "↑"}, Case{{-1, -0.1f}, "←"}}) {
        // Made into a string so that the characters are compared; two plain pointers would be
        // compared by address.
        EXPECT_EQ(std::string(RouteGuide::ArrowFor(c.direction)), c.arrow)
            << c.direction.x << ", " << c.direction.y;
    }
}

}  // namespace
}  // namespace rr
