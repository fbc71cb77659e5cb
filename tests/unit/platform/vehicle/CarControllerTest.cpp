/*
 * Drives cars through the engine's fixed steps and compares their motion with values worked out by
 * hand. A test sets pedals, steering, a pinned speed or settings on a car's controller and body,
 * runs frames, then reads speed, position and rotation back. Input only shows in the motion once a
 * frame has run, so the order is set, step, read. Cars in one test share a level and are placed
 * well apart so that they cannot touch. The later tests load cars from scene text instead, to
 * check settings read from content and the error lines for bad ones.
 */
#include "platform/vehicle/CarController.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "VehicleFixture.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/core/SceneLoader.hpp"
#include "platform/vehicle/Rigidbody.hpp"
#include "platform/vehicle/VehicleInput.hpp"

namespace rr::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using CarControllerTest = VehicleFixture;

// A step is 0.02 s, so the 50 steps given to Damped below match one second of driving.
constexpr float kStep = Engine::kFixedStep;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// Box2D's damping over `steps` steps, the definition of our drag.
float Damped(float speed, float drag, int steps) {
    // Each step divides the speed by 1 + step x drag. At drag 2.5 that is 1.05, and after 50 steps
    // 36 km/h has become about 3.1. It is a pure ratio, so it serves km/h and m/s alike.
    return speed * std::pow(1.0f / (1.0f + kStep * drag), static_cast<float>(steps));
}

// Writes a field by its name through the component's type, with the same checks a scene value
// gets. A failed ASSERT returns from this helper only, so the calling test runs on. An empty
// result means the value was accepted.
void SetField(Component& component, const std::string& field, const Json& value) {
    const FieldInfo* info = component.Type()->FindField(field);
    ASSERT_NE(info, nullptr) << field;
    const ReadContext none{[](std::string_view) -> GameObject* { return nullptr; }};
    const ReadResult error = info->set(component, value, none);
    EXPECT_FALSE(error) << error->message;
}

// --- drive ----------------------------------------------------------------------------------

TEST_F(CarControllerTest, ThrottleDrivesAlongTheHeadingUpToTopSpeed) {
    struct Case {
        float rotation;
        Vec2 heading;
    };
    // Rotation runs counter-clockwise from +y, so the heading is (-sin, cos): 90 degrees points to
    // -x.
    const Case cases[] = {{0.0f, {0.0f, 1.0f}},
                          {90.0f, {-1.0f, 0.0f}},
                          {180.0f, {0.0f, -1.0f}},
                          {-90.0f, {1.0f, 0.0f}},
                          {45.0f, {-0.70710678f, 0.70710678f}}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE("rotation " + std::to_string(c.rotation));
        const Vec2 start{x, 0.0f};
        // Earlier cars keep their throttle while later cases run. The second drives towards the
        // first's start for four cases of 11 s, at most 733 m at 60 km/h, so 1000 m keeps them
        // apart.
        x += 1000.0f;  // far apart
        Car car = MakeCar(start, c.rotation, "Car" + std::to_string(start.x));
        car.controller.SetThrottle(1.0f);

        Drive(1.0f);
        // 8000 N on 1000 kg: 8 m/s² less the drag, about 28.7 km/h after a second.
        EXPECT_NEAR(car.controller.Speed(), 28.7f, 0.2f);
        const Vec2 moved = car.object.Position() - start;
        // The dot product over the length moved is the cosine of the angle between path and
        // heading; above 0.9999 is within about 0.8 degrees.
        EXPECT_GT((moved.x * c.heading.x + moved.y * c.heading.y) / moved.Length(), 0.9999f);
        EXPECT_NEAR(car.object.Rotation(), c.rotation, 1e-3f) << "no throttle turns the car";

        // At about 8 m/s² the top speed is reached after some 2 s, so this checks that the car
        // holds it and does not pass it.
        Drive(10.0f);
        EXPECT_LE(car.controller.Speed(), 60.0f + 1e-3f);
        EXPECT_GT(car.controller.Speed(), 59.9f);
    }
}

// Speed stays positive when backing up; the falling y shows the direction. The limit is 15 km/h,
// apart from the 60 km/h forwards.
TEST_F(CarControllerTest, ReverseThrottleBacksUpToReverseSpeed) {
    Car car = MakeCar();
    car.controller.SetThrottle(-1.0f);
    Drive(5.0f);
    EXPECT_LT(car.object.Position().y, -5.0f);
    EXPECT_LE(car.controller.Speed(), 15.0f + 1e-3f);
    EXPECT_GT(car.controller.Speed(), 14.9f);
}

TEST_F(CarControllerTest, BrakesStopTheCarAndBackItUpOnlyOnceHeldAtAStandstill) {
    Car car = MakeCar();
    car.controller.SetSpeed(50.0f);
    car.controller.SetBrake(1.0f);
    float lastY = car.object.Position().y;
    int stoppedAt = -1;
    float stoppedY = 0.0f;
    // 100 frames are 2 s. Braking from 13.9 m/s at 12 m/s² takes about 58 of them, which leaves
    // enough to watch the car stand through the whole reverse delay.
    for (int frame = 0; frame < 100; ++frame) {
        engine.RunFrame();
        // Only the first frame below the standstill speed is recorded, since the car starts to
        // move again later in the loop.
        if (stoppedAt < 0 && car.controller.Speed() < CarController::kStandstillKmh) {
            stoppedAt = frame;
            stoppedY = car.object.Position().y;
        }
        // Until it has stopped, the car may not move backwards in any frame.
        if (stoppedAt < 0) ASSERT_GE(car.object.Position().y, lastY) << "frame " << frame;
        lastY = car.object.Position().y;
        // Standing for less than the reverse delay (25 steps), the car stays put.
        if (stoppedAt >= 0 && frame > stoppedAt && frame < stoppedAt + 24) {
            ASSERT_LT(car.controller.Speed(), 1e-3f) << "frame " << frame;
            ASSERT_FALSE(car.controller.Reversing()) << "frame " << frame;
        }
    }
    ASSERT_GE(stoppedAt, 0);
    // 12000 N on 1000 kg from 13.9 m/s: about 8 m.
    EXPECT_NEAR(stoppedY, 8.0f, 0.3f);

    // Half a second standing on the brake: it backs up, slowly.
    Drive(2.0f);
    EXPECT_TRUE(car.controller.Reversing());
    EXPECT_LT(car.object.Position().y, stoppedY - 1.0f);
    // Backing up on the brake is held to 6 km/h, slower than the 15 km/h of reverse throttle.
    EXPECT_NEAR(car.controller.Speed(), 6.0f, 0.05f);
}

TEST_F(CarControllerTest, LettingGoOfTheBrakeStopsTheReverse) {
    Car car = MakeCar();
    car.controller.SetBrake(1.0f);
    Drive(2.0f);
    // Without this the checks below would pass for a car that had never backed up.
    ASSERT_TRUE(car.controller.Reversing());
    car.controller.SetBrake(0.0f);
    const float releasedY = car.object.Position().y;
    Drive(0.3f);  // 12000 N stop 6 km/h in under 0.2 s
    EXPECT_FALSE(car.controller.Reversing());
    // Exactly zero: at a drag of 0.01 a car left to coast would still be doing almost 6 km/h after
    // 0.3 s, so the release itself has to brake it.
    EXPECT_EQ(car.controller.Speed(), 0.0f) << "stopped, not rolling on";
    Drive(1.0f);
    // Stopping from 1.67 m/s at 12 m/s² takes about 0.12 m, which the 0.2 m allows for.
    EXPECT_NEAR(car.object.Position().y, releasedY, 0.2f);
}

TEST_F(CarControllerTest, TheBrakeBacksUpOnlyWhenHeldAloneAndUnbroken) {
    struct Case {
        const char* name;
        float throttle;    // held with the brake
        float heldBefore;  // s the brake was held before being let go for a step; 0: none
        float held;        // s held, unbroken, at the end
        bool backs;
    };
    // The reverse delay is 0.5 s, and the first two cases lie on either side of it. In the last
    // case the two holds add up to 0.7 s, so it would back up if letting go did not start the
    // count again.
    const Case cases[] = {
        {"held 0.6 s", 0.0f, 0.0f, 0.6f, true},
        {"held 0.4 s", 0.0f, 0.0f, 0.4f, false},
        {"held 1 s with the throttle", 1.0f, 0.0f, 1.0f, false},
        {"held 0.3 s, let go, held 0.4 s", 0.0f, 0.3f, 0.4f, false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Car car = MakeCar({x, 0.0f}, 0.0f, std::string("Car ") + c.name);
        x += 100.0f;
        car.controller.SetThrottle(c.throttle);
        if (c.heldBefore > 0.0f) {
            car.controller.SetBrake(1.0f);
            Drive(c.heldBefore);
            car.controller.SetBrake(0.0f);
            // A single step without the brake is the shortest release there is, and it must be
            // enough.
            Drive(kStep);
        }
        car.controller.SetBrake(1.0f);
        Drive(c.held);
        EXPECT_EQ(car.controller.Reversing(), c.backs);
        // Backing up would make y negative; the small margin is for rounding.
        if (!c.backs) EXPECT_GE(car.object.Position().y, -1e-4f);
    }
}

// --- drag -----------------------------------------------------------------------------------

// The level's drag values must feel different: coasting for a second from 36 km/h.
TEST_F(CarControllerTest, CoastingDecaysByTheRigidbodyDrag) {
    const float drags[] = {0.01f, 2.5f, 5.0f, 10.0f};
    std::vector<Car> cars;
    float x = 0.0f;
    for (float drag : drags) {
        Car car = MakeCar({x, 0.0f}, 0.0f, "Car" + std::to_string(drag));
        x += 20.0f;
        SetField(car.body, "drag", drag);  // as a scene file or a play script sets it
        car.controller.SetSpeed(36.0f);
        // The car is stored by copy, yet the speeds after the drive are read through that copy, so
        // a Car has to refer to its components and not hold its own.
        cars.push_back(car);
    }
    Drive(1.0f);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE("drag " + std::to_string(drags[i]));
        const float expected = Damped(36.0f, drags[i], 50);
        // The tolerance is a share of the expected speed, because the results run from 35.6 down
        // to 0.004 km/h and one fixed margin could not suit both.
        EXPECT_NEAR(cars[i].controller.Speed(), expected, expected * 1e-3f);
    }
    // 35.6, 3.1, 0.31 and 0.004 km/h: each clearly slower than the one before.
    for (std::size_t i = 1; i < cars.size(); ++i)
        EXPECT_LT(cars[i].controller.Speed() * 5.0f, cars[i - 1].controller.Speed());
}

// The drag is a plain member with no setter to announce a change, so the step has to read it
// afresh. One step at drag 10 divides the speed by 1.2, from about 36 to 30 km/h.
TEST_F(CarControllerTest, DragWrittenFromCodeTakesEffectAtTheNextStep) {
    Car car = MakeCar();
    car.controller.SetSpeed(36.0f);
    // A first frame with the old drag, so that the new value meets a car already in motion.
    engine.RunFrame();
    const float before = car.controller.Speed();
    car.body.drag = 10.0f;
    engine.RunFrame();
    EXPECT_NEAR(car.controller.Speed(), Damped(before, 10.0f, 1), 1e-3f);
}

// --- enabled flag and speed -----------------------------------------------------------------

TEST_F(CarControllerTest, ADisabledCarIgnoresInput) {
    Car car = MakeCar();
    // Disabled before any input is given, so the pedals never act, not even for one step.
    car.controller.SetEnabled(false);
    car.controller.SetThrottle(1.0f);
    car.controller.SetSteer(1.0f);
    Drive(1.0f);
    EXPECT_EQ(car.controller.Speed(), 0.0f);
    EXPECT_EQ(car.object.Position(), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(car.object.Rotation(), 0.0f);

    // Switching the car on again must not bring the pedals back; it stays put until it is given
    // new input.
    car.controller.SetEnabled(true);
    Drive(0.5f);
    EXPECT_EQ(car.controller.Speed(), 0.0f) << "input given while disabled was not kept";
}

// Here the throttle is already down when the car is disabled. From then on only drag acts: 50
// steps at 2.5 leave under a tenth of the speed.
TEST_F(CarControllerTest, DisablingACarLetsItRollOnUnderItsDragAlone) {
    Car car = MakeCar();
    car.body.drag = 2.5f;
    car.controller.SetThrottle(1.0f);
    Drive(1.0f);
    const float atDisable = car.controller.Speed();
    car.controller.SetEnabled(false);
    Drive(1.0f);
    EXPECT_NEAR(car.controller.Speed(), Damped(atDisable, 2.5f, 50), 1e-3f);

    car.controller.SetEnabled(true);
    // Read after enabling, so the drop in the next frame shows that drag still acts and the
    // throttle does not.
    const float atEnable = car.controller.Speed();
    engine.RunFrame();
    EXPECT_LT(car.controller.Speed(), atEnable) << "the old throttle does not come back";
}

TEST_F(CarControllerTest, SpeedZeroStopsTheCar) {
    Car car = MakeCar();
    car.controller.SetThrottle(1.0f);
    // Steering gives the car a turn as well as speed, so the stop has to end both.
    car.controller.SetSteer(0.5f);
    Drive(2.0f);
    ASSERT_GT(car.controller.Speed(), 30.0f);

    // The pedals are let go first; a throttle still held would drive the car off again in the
    // frames below.
    car.controller.SetThrottle(0.0f);
    car.controller.SetSteer(0.0f);
    SetField(car.controller, "speed", 0);
    EXPECT_EQ(car.controller.Speed(), 0.0f);
    const Vec2 position = car.object.Position();
    const float rotation = car.object.Rotation();
    engine.RunFrames(10);
    // Compared exactly: any speed or turning left in the body would show within ten frames.
    EXPECT_EQ(car.object.Position(), position);
    EXPECT_EQ(car.object.Rotation(), rotation);
}

// `speed KMH` in a play script: the value and the motion hold whatever the drag or the pedals.
TEST_F(CarControllerTest, APinnedSpeedHoldsValueAndMotion) {
    const float drags[] = {0.01f, 5.0f, 10.0f};
    std::vector<Car> cars;
    float x = 0.0f;
    for (float drag : drags) {
        Car car = MakeCar({x, 0.0f}, 0.0f, "Car" + std::to_string(drag));
        x += 20.0f;
        car.body.drag = drag;
        // Full reverse and full brake both work against the pin, which must win over them.
        car.controller.SetThrottle(-1.0f);
        car.controller.SetBrake(1.0f);
        car.controller.PinSpeed(36.0f);
        cars.push_back(car);
    }
    Drive(1.0f);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE("drag " + std::to_string(drags[i]));
        EXPECT_EQ(cars[i].controller.Speed(), 36.0f);
        // 36 km/h is 10 m/s, so one second covers 10 m at any of the three drags.
        EXPECT_NEAR(cars[i].object.Position().y, 10.0f, 1e-3f);
        EXPECT_NEAR(cars[i].body.Velocity().y, 10.0f, 1e-4f);
    }

    Car& car = cars[0];
    car.controller.SetEnabled(false);  // the finish line: the pin still holds
    Drive(1.0f);
    EXPECT_NEAR(car.object.Position().y, 20.0f, 1e-3f);

    car.controller.SetSpeed(18.0f);  // the game's own speed change moves the pin
    EXPECT_EQ(car.controller.Speed(), 18.0f);
    Drive(1.0f);
    // 18 km/h is 5 m/s: the 20 m so far and 5 more.
    EXPECT_NEAR(car.object.Position().y, 25.0f, 1e-3f);

    // The car is still disabled, so once freed it slows by its drag of 0.01 alone, from 18 to
    // about 17.8 km/h.
    car.controller.FreeSpeed();
    Drive(1.0f);
    EXPECT_NEAR(car.controller.Speed(), Damped(18.0f, 0.01f, 50), 1e-2f);
}

// --- steering and grip ----------------------------------------------------------------------

// Full right lock at a pinned speed: the yaw rate of a car with a 2.6 m wheelbase whose wheel
// angle narrows from 35° when slow to 8° at its 60 km/h top speed.
TEST_F(CarControllerTest, SteeringNarrowsWithSpeed) {
    struct Case {
        float kmh;
        float wheelDegrees;
    };
    // The wheel angle is 35 - 27 x speed / 60, so 30 km/h gives 21.5 degrees. Past the top speed
    // it stays at 8. Reverse counts by its size: -12 km/h gives 35 - 5.4 = 29.6.
    const Case cases[] = {
        {6.0f, 35.0f - 27.0f * 0.1f}, {30.0f, 21.5f}, {60.0f, 8.0f}, {90.0f, 8.0f}, {-12.0f, 29.6f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kmh) + " km/h");
        Car car = MakeCar({x, 0.0f}, 0.0f, "Car" + std::to_string(c.kmh));
        x += 50.0f;
        // With full grip the car does not slide sideways, so its turning follows the wheels as the
        // formula below assumes.
        car.controller.lateralGrip = 1.0f;
        car.controller.PinSpeed(c.kmh);
        car.controller.SetSteer(1.0f);
        engine.RunFrames(3);
        const float v = c.kmh / 3.6f;
        // Yaw rate is v x tan(wheel angle) / wheelbase, turned into degrees. Right lock turns
        // clockwise, hence the minus; backing up makes v negative and flips the turn. At 30 km/h:
        // 8.33 x 0.394 / 2.6 is 1.26 rad/s, so about -72 degrees a second.
        const float expected = -v * std::tan(c.wheelDegrees / kRadToDeg) / 2.6f * kRadToDeg;
        EXPECT_NEAR(car.body.AngularVelocity(), expected, std::abs(expected) * 1e-3f);
    }
}

TEST_F(CarControllerTest, SteeringTurnsTheCarOnlyWhenItMoves) {
    // Same full lock but no throttle: a car that stands still must not turn on the spot, so its
    // rotation is compared exactly.
    Car parked = MakeCar({0.0f, 0.0f}, 0.0f, "Parked");
    parked.controller.SetSteer(1.0f);
    Car moving = MakeCar({20.0f, 0.0f}, 0.0f, "Moving");
    moving.controller.SetThrottle(0.5f);
    moving.controller.SetSteer(-1.0f);
    Drive(1.0f);
    EXPECT_EQ(parked.object.Rotation(), 0.0f);
    EXPECT_GT(moving.object.Rotation(), 5.0f) << "left is counter-clockwise";
    EXPECT_LT(moving.object.Position().x, 20.0f) << "and it drives off to the left";
}

// A sideways slide of 5 m/s after one step, by the tyres' grip.
TEST_F(CarControllerTest, LateralGripTakesItsShareOfTheSlide) {
    const float grips[] = {0.0f, 0.5f, 1.0f};
    std::vector<Car> cars;
    float x = 0.0f;
    for (float grip : grips) {
        Car car = MakeCar({x, 0.0f}, 0.0f, "Car" + std::to_string(grip));
        x += 20.0f;
        car.controller.lateralGrip = grip;
        // The car faces +y, so speed along x is pure sideways slide.
        car.body.SetVelocity({5.0f, 0.0f});
        cars.push_back(car);
    }
    engine.RunFrame();
    for (std::size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE("grip " + std::to_string(grips[i]));
        // Grip takes its share first, then drag acts for one step: at grip 0.5, 5 m/s becomes 2.5
        // and then just under that.
        EXPECT_NEAR(cars[i].body.Velocity().x, Damped(5.0f * (1.0f - grips[i]), 0.01f, 1), 1e-4f);
        EXPECT_NEAR(cars[i].body.Velocity().y, 0.0f, 1e-6f);
    }
}

// --- handling presets are content -----------------------------------------------------------

constexpr const char* kVanScene = R"({"objects": [
  {"id": "van", "name": "Van", "components": [
    {"type": "Rigidbody", "drag": 0.01, "mass": 2500, "angularDrag": 0.5},
    {"type": "BoxCollider", "size": [2.2, 5.5], "offset": [0, 0.2]},
    {"type": "CarController", "maxDriveForce": 10000, "maxSpeed": 30, "maxReverseForce": 3000,
     "maxReverseSpeed": 8, "brakeForce": 9000, "lateralGrip": 0.7, "steerDegrees": 30,
     "steerDegreesAtMaxSpeed": 12, "wheelbase": 3.4, "isPlayer": true, "indicator": "left",
     "speed": 20}]}]})";

TEST_F(CarControllerTest, APresetFromASceneFileDrivesByItsOwnSettings) {
    SceneLoadResult loaded = SceneLoader("content").LoadText(kVanScene, "van.json", "Van", -1);
    ASSERT_TRUE(loaded) << loaded.Error();
    engine.SetActiveScene(loaded.Take());
    auto* van = Level().FindById("van")->GetComponent<CarController>();
    // The scene's isPlayer and indicator fields reach VehicleInput, which is shared and not part
    // of the car, as soon as the scene is active and before any frame runs.
    EXPECT_EQ(VehicleInput::ActivePlayer(), van);
    EXPECT_EQ(VehicleInput::Indicator(), IndicatorState::Left);
    // The speed is already reported before the first step; the next check shows that the body then
    // really moves at it.
    EXPECT_EQ(van->Speed(), 20.0f);

    engine.RunFrame();
    EXPECT_NEAR(van->Speed(), Damped(20.0f, 0.01f, 1), 1e-3f) << "the file's speed, given at the first step";
    van->SetThrottle(1.0f);
    Drive(10.0f);
    // 10000 N on 2500 kg is 4 m/s², so 20 to 30 km/h takes under a second. The file's limit
    // applies, not the 60 km/h of the cars above.
    EXPECT_NEAR(van->Speed(), 30.0f, 0.05f) << "its own top speed";
    EXPECT_THAT(ErrorLines(), IsEmpty());
}

// Wrong settings do not stop the scene from loading. Each is reported with its object's name, and
// the car goes on with a value that works.
TEST_F(CarControllerTest, SettingsThatCannotWorkAreReportedAndRepaired) {
    const char* scene = R"({"objects": [
      {"id": "car", "name": "Kart", "components": [
        {"type": "Rigidbody", "drag": -1},
        {"type": "BoxCollider", "size": [0, 2]},
        {"type": "CarController", "lateralGrip": 1.5, "maxSpeed": -5}]},
      {"id": "ghost", "name": "Ghost", "components": [{"type": "CarController"}]}]})";
    SceneLoadResult loaded = SceneLoader("content").LoadText(scene, "bad.json", "Bad", -1);
    ASSERT_TRUE(loaded) << loaded.Error();
    engine.SetActiveScene(loaded.Take());
    // ElementsAre checks the exact texts, their number and their order. The controller reports
    // maxSpeed before lateralGrip although the scene lists them the other way round.
    EXPECT_THAT(ErrorLines(),
                ElementsAre("Rigidbody on Kart: drag -1 must be a number >= 0",
                            "BoxCollider on Kart: size [0, 2] must be at least 0.01 m each way; kept [1, 1]",
                            "CarController on Kart: maxSpeed -5 must be at least 0; using 0",
                            "CarController on Kart: lateralGrip 1.5 must be from 0 to 1; using 1",
                            "CarController on Ghost: needs a Rigidbody on the same object to drive"));
    auto* kart = Level().FindById("car")->GetComponent<CarController>();
    auto* ghost = Level().FindById("ghost")->GetComponent<CarController>();
    // The refused drag of -1 falls back to 0.01, whereas the grip of 1.5 is moved to the nearest
    // end of its range.
    EXPECT_EQ(Level().FindById("car")->GetComponent<Rigidbody>()->drag, 0.01f);
    EXPECT_EQ(kart->lateralGrip, 1.0f);
    kart->SetThrottle(1.0f);
    ghost->SetThrottle(1.0f);
    // Without a body there is nothing to drive, so throttle and speed must be accepted without
    // effect or crash.
    ghost->SetSpeed(30.0f);
    Drive(1.0f);
    EXPECT_EQ(kart->Speed(), 0.0f) << "a top speed of 0 does not drive";
    EXPECT_EQ(Level().FindById("ghost")->Position(), (Vec2{0.0f, 0.0f}));
}

TEST_F(CarControllerTest, InputThatIsNotANumberIsRefused) {
    Car car = MakeCar();
    car.controller.SetThrottle(0.5f);
    // NaN is refused and the throttle before it is kept, so one bad value does not let go of the
    // pedal.
    car.controller.SetThrottle(std::nanf(""));
    EXPECT_EQ(car.controller.Throttle(), 0.5f);
    EXPECT_THAT(ErrorLines(), ElementsAre("CarController on Car: throttle nan is not a number"));
    // A number out of range is treated differently: it is brought to the nearest limit, so 7
    // becomes 1.
    car.controller.SetSteer(7.0f);
    EXPECT_EQ(car.controller.Steer(), 1.0f) << "held at full lock";
}

}  // namespace
}  // namespace rr::test
