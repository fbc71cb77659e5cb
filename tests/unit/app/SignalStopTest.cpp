// Every level's traffic signal holds an arriving car before its stop line, while the level's
// red lamp is on: the car is slowed where it meets the signal's trigger, and the line is drawn far
// enough ahead of it that neither a driver who lets go of the throttle nor one who keeps it down
// reaches the line, in the most and the least powerful of the vehicles. (A car slowed at the
// trigger coasts about 3 m from 50 km/h; one kept on the throttle creeps on under the drag.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "LevelGame.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/vehicle/BoxCollider.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/SignalLamps.hpp"

namespace rr::test {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(ROADRULES_SOURCE_DIR) / "content";

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

constexpr int kSignalLevels[] = {3, 5, 6, 7, 8, 9, 10, 11, 12};

struct Arrival {
    const char* name;
    int vehicle;  // the selected vehicle: 0 the hatchback, 3 the sports car, 4 the van
    float kmh;    // its speed as it comes up to the signal
    float throttle;
};

constexpr Arrival kArrivals[] = {
    {"hatchback letting go", 0, 50.0f, 0.0f},
    {"hatchback on the throttle", 0, 50.0f, 1.0f},
    {"sports car letting go at its top speed", 3, 85.0f, 0.0f},
    {"sports car on the throttle", 3, 60.0f, 1.0f},
    {"van on the throttle", 4, 50.0f, 1.0f},
};

class SignalStopTest : public ::testing::Test {
protected:
    SignalStopTest() { Log::SetConsole(false); }
    ~SignalStopTest() override {
        m_engine.reset();
        Log::SetConsole(true);
    }

    void LoadLevel(int level, int vehicle) {
        m_engine.reset();
        m_engine = StartLevelGame(kContent, level - 1, vehicle);
        m_engine->RunFrames(1);  // the level's set-up
    }
    GameObject& Object(const std::string& id) {
        GameObject* o = m_engine->ActiveScene()->FindById(id);
        if (!o) throw std::runtime_error("no object " + id);
        return *o;
    }

    std::unique_ptr<Engine> m_engine;
};

TEST_F(SignalStopTest, TheCarStopsBeforeTheLineWhileTheLightIsRed) {
    for (const int level : kSignalLevels) {
        for (const Arrival& arrival : kArrivals) {
            char id[32];
            std::snprintf(id, sizeof id, "level%02d_trafficsignal1", level);
            SCOPED_TRACE(std::string(id) + ", " + arrival.name);
            LoadLevel(level, arrival.vehicle);
            GameObject& signal = Object(id);
            const SignalLamps* lamps = signal.GetComponent<SignalLamps>();
            ASSERT_NE(lamps, nullptr);
            const GameObject& red = Object("signalRed");
            GameObject& car = Object("car" + std::to_string(arrival.vehicle));
            auto* controller = car.GetComponent<CarController>();
            const auto* outline = car.GetComponent<BoxCollider>();
            ASSERT_TRUE(controller && outline);

            // The other rule points along the way are taken away: only the signal slows the car.
            GameObject& route = *signal.Parent();
            for (std::size_t i = 0; i < route.ChildCount(); ++i)
                if (GameObject* point = route.Child(i);
                    point != &signal && point->GetComponent<BoxCollider>())
                    point->SetActive(false);

            // 15 m before the trigger, facing the signal.
            const Vec2 heading = Rotated({0.0f, 1.0f}, signal.Rotation());
            car.SetPosition(signal.Position() - heading * 15.0f);
            car.SetRotation(signal.Rotation());
            controller->SetEnabled(true);
            m_engine->RunFrames(1);  // the body takes the new place and heading
            controller->SetSpeed(arrival.kmh);
            controller->SetThrottle(arrival.throttle);

            const Vec2 line = lamps->StopLineCentre();
            float furthest = -1e9f;  // m of the car's front past the line
            bool held = false;
            for (int frame = 0; frame < 60 * 8 && (!held || red.ActiveSelf()); ++frame) {
                m_engine->RunFrames(1);
                held = held || !signal.ActiveSelf();
                const Vec2 front = car.Position() + heading * (outline->Size().y * 0.5f);
                furthest = std::max(furthest, Dot(front - line, heading));
            }
            EXPECT_TRUE(held) << "the car never met the signal";
            EXPECT_FALSE(red.ActiveSelf()) << "the light never turned green";
            EXPECT_LT(furthest, 0.0f) << "the front went past the stop line by " << furthest << " m";
            EXPECT_GT(furthest, -10.0f) << "the car stopped more than two lengths short of the line";
        }
    }
}

}  // namespace
}  // namespace rr::test
