// The rule points of the game's levels as the road shows them: the side of each indicator point's
// turn from the level's own layout, and signals that show what the level's own lamps show.

#include "LevelGame.hpp"
#include "platform/render/WorldMarkers.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/render/PictureFixture.hpp"

namespace rr::test {
namespace {

using render::Marker;

class WorldMarkersTest : public ::testing::Test {
protected:
    WorldMarkersTest() {
        Log::SetConsole(false);
        m_engine = StartLevelGame(kGameContent);
    }
    GameObject& Object(std::string_view id) {
        GameObject* o = m_engine->ActiveScene()->FindById(id);
        if (!o) throw std::runtime_error("no object " + std::string(id));
        return *o;
    }

    std::unique_ptr<Engine> m_engine;
};

TEST_F(WorldMarkersTest, AnIndicatorPointShowsTheSideOfTheTurnAfterIt) {
    const struct {
        const char* id;
        bool right;  // as the level's instruction for it says
    } cases[] = {
        {"level01_indi1", true},                             // north, then east along the street
        {"level02_indi1", true},  {"level02_indi2", false},  // east, then north
        {"level04_indi1", true},                             // east, then south
        {"level12_indi2", false},                            // east, then north
    };
    for (const auto& c : cases) {
        GameObject& point = Object(c.id);
        EXPECT_EQ(render::TurnsRight(point), c.right) << c.id;
        EXPECT_EQ(render::MarkerSprite(Marker::Indicator, point),
                  c.right ? "marker-indicator-right" : "marker-indicator-left")
            << c.id;
    }
}

TEST_F(WorldMarkersTest, SignalsShowWhatTheLevelsLampsShow) {
    GameObject& signal = Object("level03_trafficsignal1");
    GameObject& crossing = Object("level04_pedestrain1");
    GameObject& redLamp = Object("signalRed");
    GameObject& greenLamp = Object("signalGreen");
    GameObject& walkLamp = Object("pedestrianLight");
    EXPECT_EQ(render::MarkerOf(signal.Tag()), Marker::TrafficSignal);
    EXPECT_EQ(render::MarkerOf(crossing.Tag()), Marker::Crossing);
    EXPECT_EQ(render::MarkerSprite(Marker::TrafficSignal, signal), "stop-line");
    EXPECT_EQ(render::MarkerSprite(Marker::Crossing, crossing), "zebra-crossing");

    // Not reached: red, as the level's lamps show at the start.
    ASSERT_TRUE(redLamp.ActiveSelf());
    EXPECT_EQ(render::SignalHeadSprite(signal), "signal-red");
    EXPECT_EQ(render::SignalHeadSprite(crossing), "signal-red");
    // Reached: the rule hides the trigger and says "Red light" while its red lamp stays on.
    signal.SetActive(false);
    crossing.SetActive(false);
    EXPECT_EQ(render::SignalHeadSprite(signal), "signal-red");
    EXPECT_EQ(render::SignalHeadSprite(crossing), "signal-red");
    // The rule switches the lamps: the road's signal follows at once.
    redLamp.SetActive(false);
    greenLamp.SetActive(true);
    walkLamp.SetActive(false);
    EXPECT_EQ(render::SignalHeadSprite(signal), "signal-green");
    EXPECT_EQ(render::SignalHeadSprite(crossing), "signal-green");
}

}  // namespace
}  // namespace rr::test
