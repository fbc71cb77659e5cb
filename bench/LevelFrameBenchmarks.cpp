// A level in play against its physics: one headless frame of the game's last level while the
// autopilot drives it (its inputs, the physics step with the car controller, trigger and contact
// dispatch, the rule checks, the countdown, routines, the end of the frame), against one Box2D
// step of the same level's world with nothing around it. Frames are 0.02 s, so each frame holds
// exactly one physics step and the two compare one to one.

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"
#include "BenchCounters.hpp"
#include "LevelFrameBenchmarks.hpp"
#include "LevelInPlay.hpp"
#include "app/autopilot/Autopilot.hpp"
#include "level/GamePlayScript.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/PhysicsWorld.hpp"
#include "state/Selection.hpp"

namespace rr::bench {
namespace {

/// The baseline's car drives this many steps, then is put back where it started.
constexpr int kBaselineStretch = 250;
constexpr float kBaselineSpeedKmh = 30.0f;  // the car's speed where the baseline starts

bool Over(Autopilot::State state) {
    return state == Autopilot::State::Finished || state == Autopilot::State::Completed ||
           state == Autopilot::State::Failed;
}

void LevelFrame(benchmark::State& state) {
    const std::unique_ptr<Engine> game = StartBenchGame(state);
    if (!game) return;
    Engine& engine = *game;
    std::unique_ptr<Autopilot> pilot;
    if (!StartLevel(engine, pilot, state)) return;

    // Steps and allocations of the restarts (untimed) are left out of the per-frame figures.
    std::uint64_t setUpSteps = 0;
    std::uint64_t setUpAllocations = 0;
    std::uint64_t restarts = 0;
    const std::uint64_t stepsBefore = PhysicsWorld::Instance().StepCount();
    const AllocationCounter allocations;
    for (auto _ : state) {
        pilot->Act();
        engine.RunFrame();
        if (Over(pilot->GetState())) {
            // The level is driven to its end over and over; its set-up is not part of play.
            state.PauseTiming();
            const std::uint64_t steps = PhysicsWorld::Instance().StepCount();
            const std::uint64_t allocated = AllocationCounter::Total();
            if (!StartLevel(engine, pilot, state)) return;
            setUpSteps += PhysicsWorld::Instance().StepCount() - steps;
            setUpAllocations += AllocationCounter::Total() - allocated;
            ++restarts;
            state.ResumeTiming();
        }
    }
    SetPerIteration(state, "allocs_per_frame", allocations.Count() - setUpAllocations);
    SetPerIteration(state, "steps_per_frame",
                    PhysicsWorld::Instance().StepCount() - stepsBefore - setUpSteps);
    state.counters["level_restarts"] = static_cast<double>(restarts);
}

void LevelBox2dStep(benchmark::State& state) {
    const std::unique_ptr<Engine> game = StartBenchGame(state);
    if (!game) return;
    Engine& engine = *game;
    std::unique_ptr<Autopilot> pilot;
    if (!StartLevel(engine, pilot, state)) return;
    // Drive on until the car is at speed, so that the world steps a moving car.
    GameObject* vehicle = pilot->Game() ? pilot->Game()->SelectedVehicle() : nullptr;
    CarController* car = vehicle ? vehicle->GetComponent<CarController>() : nullptr;
    for (int i = 0; car && i < kMaxSetUpFrames && car->Speed() < kBaselineSpeedKmh; ++i) {
        pilot->Act();
        engine.RunFrame();
    }
    b2Body* body = vehicle ? PhysicsWorld::Instance().FindBody(*vehicle) : nullptr;
    if (!body || !car || car->Speed() < kBaselineSpeedKmh) {
        state.SkipWithError("the car did not get up to speed");
        return;
    }

    // The same world, stepped alone: no controller forces, no transforms exchanged, and no
    // listener recording its contacts. The car coasts down the road from where it was and is put
    // back every kBaselineStretch steps.
    b2World& world = *body->GetWorld();
    b2ContactListener* listener = world.GetContactManager().m_contactListener;
    world.SetContactListener(nullptr);
    const b2Transform start = body->GetTransform();
    const b2Vec2 velocity = body->GetLinearVelocity();
    const float spin = body->GetAngularVelocity();
    const auto putBack = [&] {
        body->SetTransform(start.p, start.q.GetAngle());
        body->SetLinearVelocity(velocity);
        body->SetAngularVelocity(spin);
    };
    int stretch = 0;
    const AllocationCounter allocations;
    for (auto _ : state) {
        world.Step(Engine::kFixedStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
        if (++stretch == kBaselineStretch) {
            state.PauseTiming();
            putBack();
            stretch = 0;
            state.ResumeTiming();
        }
    }
    SetPerIteration(state, "allocs_per_frame", allocations.Count());
    world.SetContactListener(listener);
}

BENCHMARK(LevelFrame)->Name(names::kLevelFrame);
BENCHMARK(LevelBox2dStep)->Name(names::kLevelBox2dStep);

}  // namespace
}  // namespace rr::bench
