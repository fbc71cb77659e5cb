// Direct driving on its own: what is written to the player's car, and when. Only changes are
// written, so the scene's own buttons keep what they wrote; a car that starts being driven hears
// what is held; steering comes from the wheel, else the hands, else the tilt in the tilt scheme.

#include "platform/input/driving/DirectDriving.hpp"

#include <gtest/gtest.h>

#include <optional>

#include <stdexcept>

#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/SceneLoader.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/VehicleInput.hpp"

namespace rr {
namespace {

/// Pedals only.
DriveRequest Pedals(float throttle, float brake = 0.0f) {
    return {0.0f, std::nullopt, 0.0f, throttle, brake};
}
DriveRequest Steering(float hands, std::optional<float> wheel, float tilt) {
    return {hands, wheel, tilt, 0.0f, 0.0f};
}

/// The player's car alone, its engine running.
constexpr const char* kCar = R"({"objects": [
  {"id": "car", "name": "Car", "components": [
    {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [2, 4]}, {"type": "CarController", "isPlayer": true}]}
]})";

class DirectDrivingTest : public ::testing::Test {
public:
    DirectDrivingTest() {
        VehicleInput::SetControlType(MobileControlType::TouchScreen);
        SceneLoadResult loaded = SceneLoader(".").LoadText(kCar, "car.json", "Car", -1);
        if (!loaded) throw std::runtime_error(loaded.Error());
        engine.SetActiveScene(loaded.Take());
    }
    CarController& Car() { return *engine.ActiveScene()->FindById("car")->GetComponent<CarController>(); }

    Engine engine;
    DirectDriving driving;
};

TEST_F(DirectDrivingTest, OnlyChangesAreWrittenSoTheScenesWritesHold) {
    driving.Drive(Pedals(1.0f));
    EXPECT_EQ(Car().Throttle(), 1.0f);
    Car().SetThrottle(0.0f);  // a scene button let go
    driving.Drive(Pedals(1.0f));
    EXPECT_EQ(Car().Throttle(), 0.0f) << "the same value again is not written";
    driving.Drive(Pedals(0.5f, 1.0f));
    EXPECT_EQ(Car().Throttle(), 0.5f);
    EXPECT_EQ(Car().Brake(), 1.0f);
}

TEST_F(DirectDrivingTest, ACarThatStartsBeingDrivenHearsWhatIsHeld) {
    driving.Drive(Pedals(1.0f));
    Car().SetEnabled(false);
    driving.Drive(Pedals(1.0f));
    Car().SetThrottle(0.0f);
    EXPECT_EQ(Car().Throttle(), 0.0f) << "a car not driven is not written";
    Car().SetEnabled(true);
    driving.Drive(Pedals(1.0f));
    EXPECT_EQ(Car().Throttle(), 1.0f) << "the throttle held, written again to the car started anew";
}

TEST_F(DirectDrivingTest, SteeringComesFromTheWheelElseTheHandsElseTheTilt) {
    struct Case {
        const char* name;
        MobileControlType scheme;
        DriveRequest request;
        float steer;
    };
    const Case cases[] = {
        {"wheel over hands", MobileControlType::SteeringWheel, Steering(-1.0f, 0.25f, 0.0f), 0.25f},
        {"hands", MobileControlType::TouchScreen, Steering(-1.0f, std::nullopt, 0.5f), -1.0f},
        {"tilt ignored outside its scheme", MobileControlType::TouchScreen,
         Steering(0.0f, std::nullopt, 0.5f), 0.0f},
        {"tilt in its scheme", MobileControlType::Gyro, Steering(0.0f, std::nullopt, 0.5f), 0.5f},
        {"hands over tilt", MobileControlType::Gyro, Steering(1.0f, std::nullopt, 0.5f), 1.0f},
    };
    for (const Case& c : cases) {
        VehicleInput::SetControlType(c.scheme);
        driving.Drive(c.request);
        EXPECT_EQ(Car().Steer(), c.steer) << c.name;
    }
    VehicleInput::SetControlType(MobileControlType::TouchScreen);
}

}  // namespace
}  // namespace rr
