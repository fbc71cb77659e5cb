// Every rule tag of the levels has a marker on the road, or is an obstacle. The markers of the
// game's own levels as drawn are in app/GameWorldMarkersTest.cpp.

#include "platform/render/WorldMarkers.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "PictureFixture.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"

namespace rr::test {
namespace {

using render::Marker;

TEST(WorldMarkerTagsTest, EveryRuleTagOfTheLevelsHasAMarkerOrIsAnObstacle) {
    const struct {
        const char* tag;
        Marker marker;
        bool obstacle;
    } cases[] = {
        {"Indi", Marker::Indicator, false},
        {"IndiOff", Marker::IndicatorOff, false},
        {"IndiCheck", Marker::IndicatorCheck, false},
        {"Diversion", Marker::Diversion, false},
        {"Trafficsignal", Marker::TrafficSignal, false},
        {"Pedestrain", Marker::Crossing, false},
        {"Com", Marker::Finish, false},
        {"DL", Marker::None, true},
        {"fail", Marker::None, true},
        {"Untagged", Marker::None, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(render::MarkerOf(c.tag), c.marker) << c.tag;
        EXPECT_EQ(render::IsObstacleTag(c.tag), c.obstacle) << c.tag;
    }
}

}  // namespace
}  // namespace rr::test
