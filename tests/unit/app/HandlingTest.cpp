// How the five vehicles of the level handle, with their settings from the level scene: a careful
// driver who lets go of the throttle before a junction slows clearly without braking, and at the
// speed of a turn takes a junction in one steer (the wheel held at full lock until the car faces
// the new road, then let go): the turn fits between the lane middles of a 16 m crossing of either
// hand, and the car then runs straight on in its lane.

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
#include "platform/vehicle/CarController.hpp"

namespace rr::test {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(ROADRULES_SOURCE_DIR) / "content";
const Vec2 kOpenGround{5000.0f, 5000.0f};  // far from every level's roads and walls

class HandlingTest : public ::testing::TestWithParam<int> {
protected:
    HandlingTest() {
        Log::SetConsole(false);
        m_engine = StartLevelGame(kContent, 0, GetParam());
        m_engine->RunFrames(1);
        GameObject* car = m_engine->ActiveScene()->FindById("car" + std::to_string(GetParam()));
        if (!car || !car->GetComponent<CarController>()) throw std::runtime_error("no car");
        m_car = car;
        m_controller = car->GetComponent<CarController>();
        car->SetPosition(kOpenGround);
        car->SetRotation(0.0f);
        m_controller->SetEnabled(true);
        m_engine->RunFrames(1);
    }
    ~HandlingTest() override {
        m_engine.reset();
        Log::SetConsole(true);
    }
    /// Frames of 1/60 s for `seconds`.
    void Run(float seconds) { m_engine->RunFrames(static_cast<std::uint64_t>(seconds * 60.0f + 0.5f)); }

    std::unique_ptr<Engine> m_engine;
    GameObject* m_car = nullptr;
    CarController* m_controller = nullptr;
};

TEST_P(HandlingTest, LettingGoOfTheThrottleSlowsTheCarClearly) {
    m_controller->SetSpeed(50.0f);
    Run(3.0f);
    EXPECT_GT(m_controller->Speed(), 20.0f) << "it stops like braking";
}

TEST_P(HandlingTest, AJunctionTakesOneSteerAndTheCarKeepsItsLaneAfter) {
    for (const float kmh : {20.0f, 30.0f}) {
        SCOPED_TRACE(std::to_string(kmh) + " km/h");
        m_car->SetPosition(kOpenGround);
        m_car->SetRotation(0.0f);
        m_controller->SetSteer(0.0f);
        Run(0.05f);
        m_controller->SetSpeed(kmh);
        m_controller->SetSteer(1.0f);  // a right turn: from facing +y to facing +x
        float seconds = 0.0f;
        while (m_car->Rotation() > -90.0f && seconds < 6.0f) {
            // A little throttle holds the speed through the turn.
            m_controller->SetThrottle(std::clamp((kmh - m_controller->Speed()) * 0.2f, 0.0f, 1.0f));
            Run(1.0f / 60.0f);
            seconds += 1.0f / 60.0f;
        }
        m_controller->SetSteer(0.0f);
        m_controller->SetThrottle(0.0f);
        const Vec2 turned = m_car->Position() - kOpenGround;
        // A turn of radius R from facing +y to facing +x moves the car R forwards and R right.
        EXPECT_GT(turned.y, 5.5f) << "too tight: the car spins round in the junction";
        EXPECT_LT(turned.y, 10.5f) << "too wide: the car runs past the lane it turns into";

        const float heading = m_car->Rotation();
        const float lane = m_car->Position().y;
        Run(2.0f);
        EXPECT_NEAR(m_car->Rotation(), heading, 2.0f) << "the car goes on turning after the wheel is let go";
        EXPECT_NEAR(m_car->Position().y, lane, 0.5f) << "the car drifts out of its lane";
    }
}

constexpr const char* kVehicleNames[] = {"hatchback", "sedan", "pickup", "sports", "van"};

std::string VehicleName(const ::testing::TestParamInfo<int>& info) {
    return kVehicleNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryVehicle, HandlingTest, ::testing::Values(0, 1, 2, 3, 4), VehicleName);

}  // namespace
}  // namespace rr::test
