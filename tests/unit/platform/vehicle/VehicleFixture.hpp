#pragma once
// A small driving scene built in code: an engine stepping one physics step per frame, and
// functions that make cars, walls and trigger volumes.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/vehicle/BoxCollider.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/PhysicsWorld.hpp"
#include "platform/vehicle/Rigidbody.hpp"
#include "platform/vehicle/VehicleComponents.hpp"

namespace rr::test {

/// Writes "<object> trigger|collision <other>" into a journal shared by every recorder of a test,
/// so the order across objects shows. `react` runs inside the hook.
class ContactRecorder : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::function<void(GameObject& other)> react;
    Vec2 positionInHook;           ///< the object's position when the last hook ran
    std::uint64_t stepInHook = 0;  ///< PhysicsWorld::StepCount() then

    void OnTriggerEnter(GameObject& other) override { Record("trigger", other); }
    void OnCollisionEnter(GameObject& other) override { Record("collision", other); }

private:
    void Record(const char* kind, GameObject& other) {
        positionInHook = GetGameObject().Position();
        stepInHook = PhysicsWorld::Instance().StepCount();
        if (journal) journal->push_back(GetGameObject().Name() + " " + kind + " " + other.Name());
        if (react) react(other);
    }
};

struct Car {
    GameObject& object;
    Rigidbody& body;
    BoxCollider& collider;
    CarController& controller;
};

inline std::vector<std::string> ErrorLines() {
    std::vector<std::string> lines;
    for (const LogLine& line : Log::Captured())
        if (line.level == LogLevel::Error) lines.push_back(line.text);
    return lines;
}

class VehicleFixture : public ::testing::Test {
protected:
    VehicleFixture() {
        RegisterVehicleComponents();
        // Every earlier engine took its worlds with it.
        EXPECT_EQ(PhysicsWorld::Instance().WorldCount(), 0u);
        engine.SetFrameSeconds(Engine::kFixedStep);  // one physics step per frame
        engine.SetActiveScene(std::make_unique<Scene>("Fixture", -1));
        Log::ClearCapture();
    }

    Scene& Level() { return *engine.ActiveScene(); }

    /// A 2 m x 4.5 m car of 1000 kg at `at`, facing `rotation` degrees (0 faces +y).
    Car MakeCar(Vec2 at = {}, float rotation = 0.0f, const std::string& name = "Car") {
        GameObject& object = Level().CreateObject(name);
        object.SetPosition(at);
        object.SetRotation(rotation);
        auto& body = object.AddComponent<Rigidbody>();
        auto& collider = object.AddComponent<BoxCollider>();
        collider.SetSize({2.0f, 4.5f});
        auto& controller = object.AddComponent<CarController>();
        return {object, body, collider, controller};
    }

    /// A static box: a wall, or a trigger volume when `trigger`.
    GameObject& MakeBox(const std::string& name, Vec2 at, Vec2 size, bool trigger) {
        GameObject& object = Level().CreateObject(name);
        object.SetPosition(at);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return object;
    }

    ContactRecorder& Record(GameObject& object) {
        auto& recorder = object.AddComponent<ContactRecorder>();
        recorder.journal = &journal;
        return recorder;
    }

    /// Runs frames for `seconds` of game time (one physics step each).
    void Drive(float seconds) {
        engine.RunFrames(static_cast<std::uint64_t>(seconds / Engine::kFixedStep + 0.5f));
    }

    Engine engine;
    std::vector<std::string> journal;
};

}  // namespace rr::test
