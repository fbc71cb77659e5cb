/*
 * Runs small driving scenes frame by frame and checks the physics through what game code can see:
 * object positions, car speed, step and world counts, and a journal of contact lines. The fixture
 * runs one physics step per frame, and the expected distances rest on a step of 0.02 s and speeds
 * in km/h: 36 km/h is 10 m/s, or 0.2 m a step. Recorders attached with Record() share one journal,
 * so a test sees the order in which objects were told. The determinism part uses engines of its
 * own at the default frame rate and compares two runs bit for bit.
 */
#include "platform/vehicle/PhysicsWorld.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VehicleFixture.hpp"
#include "platform/vehicle/BoxCollider.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/Rigidbody.hpp"
#include "platform/vehicle/VehicleComponents.hpp"

namespace rr::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

using PhysicsWorldTest = VehicleFixture;

// One instance serves the whole process, so its step counter is not tied to a test's engine.
// StepCount() is therefore compared with an earlier reading, not with a fixed number.
PhysicsWorld& Physics() {
    return PhysicsWorld::Instance();
}

// --- worlds ---------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, AWorldIsMadeWithTheFirstLiveBodyAndForgottenWithItsScene) {
    // An object without physics components must not cause a world. The wall is switched off before
    // its collider is added, so the collider is not live for even a moment.
    Level().CreateObject("Sign");
    GameObject& wall = Level().CreateObject("Wall");
    wall.SetActive(false);
    wall.AddComponent<BoxCollider>();
    engine.RunFrames(3);
    EXPECT_FALSE(Physics().HasWorld(Level())) << "no live physics component yet";

    wall.SetActive(true);
    EXPECT_TRUE(Physics().HasWorld(Level()));
    EXPECT_EQ(Physics().WorldCount(), 1u);

    // Replacing the scene drops the wall along with it, and the next scene has no bodies, so the
    // count must fall to 0 rather than stay at 1.
    engine.SetActiveScene(std::make_unique<Scene>("Next", -1));
    EXPECT_EQ(Physics().WorldCount(), 0u);
    EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(PhysicsWorldTest, ACarKeptAcrossLoadsDrivesOnInTheNextScene) {
    Car car = MakeCar();
    // The car leaves the level for the persistent scene, so its body must be in that scene's world
    // once the level is replaced. The references in `car` are used after the load, so the same
    // object has to survive it.
    engine.DontDestroyOnLoad(car.object);
    engine.SetActiveScene(std::make_unique<Scene>("Next", -1));
    EXPECT_TRUE(Physics().HasWorld(engine.PersistentScene()));

    car.controller.SetThrottle(1.0f);
    Drive(1.0f);
    EXPECT_GT(car.controller.Speed(), 20.0f);
    EXPECT_GT(car.object.Position().y, 3.0f);
}

TEST_F(PhysicsWorldTest, NoStepWhileGameTimeIsFrozen) {
    Car car = MakeCar();
    car.controller.SetSpeed(36.0f);
    car.controller.SetThrottle(1.0f);
    engine.Clock().timeScale = 0.0f;
    // If steps still ran, 30 frames at about 10 m/s would carry the car some 6 m. Both values are
    // compared exactly, so a single step is enough to fail.
    const Vec2 before = car.object.Position();
    const std::uint64_t steps = Physics().StepCount();

    engine.RunFrames(30);
    EXPECT_EQ(car.object.Position(), before);
    EXPECT_EQ(Physics().StepCount(), steps);

    engine.Clock().timeScale = 1.0f;
    engine.RunFrames(5);
    EXPECT_GT(car.object.Position().y, before.y);
}

TEST_F(PhysicsWorldTest, ABodyMadeDynamicMidDriveMovesAndOneDestroyedIsGone) {
    Car car = MakeCar();
    GameObject& cart = MakeBox("Cart", {10.0f, 0.0f}, {1.0f, 1.0f}, false);
    car.controller.PinSpeed(36.0f);
    engine.RunFrames(5);

    // Adding the Rigidbody turns a static box that is already in the world into a dynamic body. At
    // 5 m/s it covers 0.1 m a step, which gives 0.5 m in five steps. The cart stands 10 m to the
    // side, clear of the car.
    cart.AddComponent<Rigidbody>().SetVelocity({0.0f, 5.0f});
    engine.RunFrames(5);
    EXPECT_NEAR(cart.Position().y, 0.5f, 0.01f) << "stepped and written back as a dynamic body";

    engine.Destroy(cart);
    // Five steps at the pinned 36 km/h give 5 x 0.2 = 1.0 m.
    const float y = car.object.Position().y;
    engine.RunFrames(5);
    EXPECT_NEAR(car.object.Position().y, y + 1.0f, 0.01f) << "the car drives on";
    EXPECT_THAT(ErrorLines(), IsEmpty());
}

// --- contacts -------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, ATriggerReachesBothObjectsOnceAfterTheStep) {
    Car car = MakeCar();
    GameObject& line = MakeBox("StopLine", {0.0f, 10.0f}, {6.0f, 0.5f}, true);
    ContactRecorder& carLog = Record(car.object);
    Record(line);
    car.controller.PinSpeed(36.0f);

    // The nose starts at 2.25 m and the line's near edge is at 9.75 m, so contact comes after
    // about 38 steps; the 100 frames are just an upper bound. The loop has to end in the very
    // frame of the contact: one more frame would move the car and raise the step count past what
    // the recorder stored.
    for (int frame = 0; frame < 100 && journal.empty(); ++frame) engine.RunFrame();
    // The moving car hears first, the trigger second, each with the other object.
    ASSERT_THAT(journal, ElementsAre("Car trigger StopLine", "StopLine trigger Car"));
    // Delivered after the step that found it: the car's transform was already written back.
    EXPECT_EQ(carLog.positionInHook, car.object.Position());
    EXPECT_EQ(carLog.stepInHook, Physics().StepCount());
    // Box2D tests overlaps at the start of a step: the enter comes within two steps' travel (0.2 m
    // each) of the nose reaching the line.
    const float nose = car.object.Position().y + 2.25f;
    EXPECT_GT(nose, 9.75f);
    EXPECT_LT(nose, 9.75f + 0.4f);

    // A hundred more steps add 20 m, which takes the whole car past the line's far edge at 10.25
    // m.
    Drive(2.0f);
    EXPECT_EQ(journal.size(), 2u) << "no second enter while overlapping, none after leaving";
    EXPECT_GT(car.object.Position().y, 20.0f) << "a trigger does not stop the car";
}

TEST_F(PhysicsWorldTest, ASolidObstacleReachesOnCollisionEnterAndStopsTheCar) {
    Car car = MakeCar();
    GameObject& wall = MakeBox("Wall", {0.0f, 12.0f}, {10.0f, 1.0f}, false);
    Record(car.object);
    Record(wall);
    car.controller.SetThrottle(1.0f);

    // The wall's near face is at 12 - 0.5 = 11.5 m, so the car's centre should stop near 11.5 -
    // 2.25 = 9.25 m, with 0.05 m of tolerance. The throttle stays on, so the journal also shows
    // that a lasting push is reported once to each side.
    Drive(4.0f);
    EXPECT_THAT(journal, UnorderedElementsAre("Car collision Wall", "Wall collision Car"));
    EXPECT_LT(car.object.Position().y, 12.0f - 0.5f - 2.25f + 0.05f) << "the car is held at the wall";
}

TEST_F(PhysicsWorldTest, ADeactivatedTriggerGivesNoContactUntilItIsBack) {
    Car car = MakeCar();
    GameObject& zone = MakeBox("SchoolZone", {0.0f, 10.0f}, {6.0f, 2.0f}, true);
    Record(car.object);
    zone.SetActive(false);
    car.controller.PinSpeed(36.0f);
    Drive(1.0f);  // the car's centre crosses the zone
    EXPECT_THAT(journal, IsEmpty());

    // The car is stopped and put at the zone's centre while the zone is still inactive, so the
    // later enter can come only from the zone's return, not from motion.
    car.controller.PinSpeed(0.0f);
    car.object.SetPosition({0.0f, 10.0f});
    engine.RunFrame();
    EXPECT_THAT(journal, IsEmpty());

    zone.SetActive(true);  // comes back around the car
    engine.RunFrame();
    EXPECT_THAT(journal, ElementsAre("Car trigger SchoolZone"));
}

TEST_F(PhysicsWorldTest, AnInactiveCarNeitherMovesNorHearsOfTriggers) {
    Car car = MakeCar();
    MakeBox("Checkpoint", {0.0f, 0.0f}, {6.0f, 2.0f}, true);
    Record(car.object);
    // The car starts inside the checkpoint and is switched off before the first frame, so no step
    // has seen the overlap yet.
    car.object.SetActive(false);
    engine.RunFrames(10);
    EXPECT_THAT(journal, IsEmpty());

    car.object.SetPosition({30.0f, 0.0f});  // moved while inactive: its body follows on return
    car.object.SetActive(true);
    // With no speed and no throttle the position must stay exactly as set. A body left at its old
    // place would enter the checkpoint around the origin.
    car.controller.SetSpeed(0.0f);
    engine.RunFrames(10);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(car.object.Position(), (Vec2{30.0f, 0.0f}));
}

TEST_F(PhysicsWorldTest, HooksMayChangeTheWorld) {
    // Box2D aborts when its world changes inside its own callback; hooks run after the step.
    Car car = MakeCar();
    GameObject& zone = MakeBox("Zone", {0.0f, 8.0f}, {6.0f, 1.0f}, true);
    Record(zone);
    ContactRecorder& carLog = Record(car.object);
    carLog.react = [&](GameObject& other) {
        // The hook also runs for the collision with the cone. Without this return it would remove
        // the cone and place another.
        if (other.Name() != "Zone") return;
        other.SetActive(false);  // the zone's own enter must not come now
        GameObject& cone = Level().CreateObject("Cone");
        // The cone's near face is 6 - 2.25 - 0.25 = 3.5 m ahead of the nose, so at 10 m/s the car
        // reaches it well within the 2 s drive.
        cone.SetPosition(car.object.Position() + Vec2{0.0f, 6.0f});
        cone.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f});
        engine.Destroy(other);
    };
    car.controller.PinSpeed(36.0f);

    Drive(2.0f);
    EXPECT_THAT(journal, ElementsAre("Car trigger Zone", "Car collision Cone"));
    EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(PhysicsWorldTest, MovingAnObjectFromCodeMovesItsBodyAndKeepsItsVelocity) {
    Car car = MakeCar();
    MakeBox("Pad", {50.0f, 0.0f}, {6.0f, 6.0f}, true);
    Record(car.object);
    car.controller.SetSpeed(18.0f);
    engine.RunFrame();
    // Read after one frame, so the speed has already been through a step. 18 km/h is 5 m/s, so the
    // single step after the move adds 0.1 m to the new y.
    const float speed = car.controller.Speed();

    car.object.SetPosition({50.0f, 0.0f});
    engine.RunFrame();
    EXPECT_THAT(journal, ElementsAre("Car trigger Pad"));
    EXPECT_NEAR(car.object.Position().y, 0.1f, 0.01f) << "moved on from where it was put";
    EXPECT_NEAR(car.controller.Speed(), speed, 0.01f);
}

// A static body's object moves with its parent; nothing but the parent is set.
TEST_F(PhysicsWorldTest, AStaticBodyFollowsItsParentMovedFromCode) {
    Car car = MakeCar();
    GameObject& site = Level().CreateObject("Site");
    site.SetPosition({0.0f, 30.0f});
    GameObject& zone = site.CreateChild("Roadworks");
    // The zone starts at (4, 30), far from the car. Once the site is at (-4, 0), the offset of 4
    // puts the zone at the origin, where it spans -3 to 3 m on both axes.
    zone.SetLocalPosition({4.0f, 0.0f});
    zone.AddComponent<BoxCollider>().SetSize({6.0f, 6.0f});
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    Record(car.object);
    engine.RunFrames(5);
    ASSERT_THAT(journal, IsEmpty());

    site.SetPosition({-4.0f, 0.0f});  // the zone now stands around the parked car
    engine.RunFrames(2);
    EXPECT_THAT(journal, ElementsAre("Car trigger Roadworks"));
}

// The car's write-back after each step moves the static body of a child with it.
TEST_F(PhysicsWorldTest, AStaticBodyOnAChildOfACarMovesWithTheCar) {
    Car car = MakeCar();
    GameObject& sensor = car.object.CreateChild("Sensor");
    sensor.SetLocalPosition({0.0f, 6.0f});
    auto& box = sensor.AddComponent<BoxCollider>();
    box.SetSize({2.0f, 1.0f});
    box.SetTrigger(true);
    GameObject& crate = MakeBox("Crate", {0.0f, 20.0f}, {1.0f, 1.0f}, false);
    // The sensor has no Rigidbody of its own, so its body is static. Box2D makes no contact
    // between two static bodies, so the crate has to be dynamic to be found.
    crate.AddComponent<Rigidbody>().mass = 80.0f;
    Record(sensor);
    car.controller.PinSpeed(36.0f);

    for (int frame = 0; frame < 200 && journal.empty(); ++frame) engine.RunFrame();
    EXPECT_THAT(journal, ElementsAre("Sensor trigger Crate"));
    // The sensor's front reaches the crate's back (19.5 m) when the car's centre is near 13 m.
    EXPECT_NEAR(car.object.Position().y, 13.0f, 0.5f);
}

TEST_F(PhysicsWorldTest, AShapeChangedAtRunTimeTakesEffect) {
    Car car = MakeCar();
    GameObject& zone = MakeBox("Roadworks", {0.0f, 10.0f}, {6.0f, 1.0f}, true);
    Record(car.object);
    engine.RunFrames(5);
    ASSERT_THAT(journal, IsEmpty());

    // Centred at 10 m, the zone grows from 9.5-10.5 m to 0-20 m along y, and the car's nose is at
    // 2.25 m. The car stands still, so the enter must come from the new shape.
    zone.GetComponent<BoxCollider>()->SetSize({6.0f, 20.0f});  // now reaches over the parked car
    engine.RunFrames(2);
    EXPECT_THAT(journal, ElementsAre("Car trigger Roadworks"));

    zone.GetComponent<BoxCollider>()->SetTrigger(false);  // a solid block around the car
    // A frame spent far away ends the old overlap, so coming back is a fresh contact, now with a
    // solid box.
    car.object.SetPosition({40.0f, 0.0f});
    engine.RunFrame();
    car.object.SetPosition({0.0f, 0.0f});
    engine.RunFrames(2);
    EXPECT_THAT(journal, ElementsAre("Car trigger Roadworks", "Car collision Roadworks"));
}

// The colliders and the Rigidbody of an object make one body, whatever their order.
TEST_F(PhysicsWorldTest, ComponentOrderDoesNotMatter) {
    for (bool rigidbodyFirst : {true, false}) {
        SCOPED_TRACE(rigidbodyFirst ? "Rigidbody first" : "collider first");
        // A new scene drops the bodies of the previous round. The journal belongs to the fixture
        // and outlives the scene, so it is cleared separately.
        engine.SetActiveScene(std::make_unique<Scene>("Order", -1));
        journal.clear();
        GameObject& object = Level().CreateObject("Car");
        if (rigidbodyFirst) object.AddComponent<Rigidbody>();
        auto& box = object.AddComponent<BoxCollider>();
        if (!rigidbodyFirst) object.AddComponent<Rigidbody>();
        // The size is set after both components exist, so it must reach the shape in either order.
        box.SetSize({2.0f, 4.5f});
        auto& controller = object.AddComponent<CarController>();
        MakeBox("Line", {0.0f, 10.0f}, {6.0f, 0.5f}, true);
        Record(object);

        controller.SetThrottle(1.0f);
        Drive(3.0f);
        EXPECT_THAT(journal, ElementsAre("Car trigger Line"));
    }
}

TEST_F(PhysicsWorldTest, ADisabledRigidbodyLeavesAStaticCollider) {
    Car parked = MakeCar({0.0f, 12.0f}, 0.0f, "Parked");
    // Without a live Rigidbody the parked car is a static block, and its full throttle must have
    // no effect. Its back is at 12 - 2.25 = 9.75 m, where the driving car's nose meets it.
    parked.body.SetEnabled(false);
    parked.controller.SetThrottle(1.0f);
    Car car = MakeCar();
    Record(parked.object);
    car.controller.SetThrottle(1.0f);

    Drive(3.0f);
    EXPECT_THAT(journal, ElementsAre("Parked collision Car"));
    EXPECT_EQ(parked.object.Position(), (Vec2{0.0f, 12.0f})) << "a static body is not pushed";
}

// --- determinism ----------------------------------------------------------------------------

struct FinalPose {
    // Floats are kept as raw bits so that the comparison has no tolerance: 0.0f and -0.0f are
    // equal as floats but differ here.
    std::uint32_t x, y, rotation, speed;
    bool operator==(const FinalPose&) const = default;
};

// A scripted drive through a fresh engine at the default 60 frames a second: drive, steer into a
// crate, brake, reverse, and turn the other way.
FinalPose ScriptedDrive() {
    // The engine is local, so each call starts with a new clock, scene and world, and nothing of
    // the first drive can lean on the second.
    Engine engine;
    engine.SetActiveScene(std::make_unique<Scene>("Drive", -1));
    Scene& scene = *engine.ActiveScene();
    GameObject& car = scene.CreateObject("Car");
    car.AddComponent<Rigidbody>();
    car.AddComponent<BoxCollider>().SetSize({2.0f, 4.5f});
    auto& controller = car.AddComponent<CarController>();
    GameObject& crate = scene.CreateObject("Crate");
    crate.SetPosition({4.0f, 25.0f});
    crate.AddComponent<Rigidbody>().mass = 80.0f;
    crate.AddComponent<BoxCollider>();
    GameObject& wall = scene.CreateObject("Wall");
    wall.SetPosition({0.0f, 45.0f});
    wall.AddComponent<BoxCollider>().SetSize({40.0f, 1.0f});

    struct Leg {
        int frames;
        float throttle, brake, steer;
    };
    // The legs add up to 460 frames, about 7.7 s of game time. Inputs change only between
    // RunFrames calls, so both runs switch at the same frames.
    const Leg legs[] = {{90, 1.0f, 0.0f, 0.0f}, {60, 1.0f, 0.0f, -0.4f}, {60, 0.6f, 0.0f, 0.5f},
                        {40, 0.0f, 1.0f, 0.0f}, {90, -1.0f, 0.0f, 1.0f}, {120, 1.0f, 0.0f, -1.0f}};
    for (const Leg& leg : legs) {
        controller.SetThrottle(leg.throttle);
        controller.SetBrake(leg.brake);
        controller.SetSteer(leg.steer);
        engine.RunFrames(static_cast<std::uint64_t>(leg.frames));
    }
    // The pose is copied out as integers before the engine holding the car goes out of scope.
    return {std::bit_cast<std::uint32_t>(car.Position().x), std::bit_cast<std::uint32_t>(car.Position().y),
            std::bit_cast<std::uint32_t>(car.Rotation()), std::bit_cast<std::uint32_t>(controller.Speed())};
}

// A plain TEST without the fixture: the components are registered here, and no fixture engine is
// alive beside the scripted one.
TEST(VehicleDeterminism, TheSameDriveTwiceEndsBitForBit) {
    RegisterVehicleComponents();
    const FinalPose first = ScriptedDrive();
    const FinalPose second = ScriptedDrive();
    EXPECT_EQ(first, second);
    // Two runs in which the car never moved would match as well, so the final y must differ from
    // the start.
    EXPECT_NE(first.y, std::bit_cast<std::uint32_t>(0.0f)) << "the drive went somewhere";
}

}  // namespace
}  // namespace rr::test
