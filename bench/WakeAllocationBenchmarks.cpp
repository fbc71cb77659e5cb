// Heap allocations per routine resume in steady state: 1000 routines looping on each kind of wait,
// run for many frames after a warm-up, with every allocation in the process counted.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"
#include "BenchCounters.hpp"
#include "BenchNames.hpp"
#include "BenchWorld.hpp"
#include "components/RoutineComponent.hpp"

namespace rr::bench {
namespace {

using names::kComponents;

constexpr double kFrameSeconds = 1.0 / 64.0;
constexpr float kShortWait = static_cast<float>(2.0 * kFrameSeconds);  // due every other frame

enum class Loop { NextFrame, ShortGameWait, ZeroGameWait, ShortRealtimeWait };

Routine MakeLoop(RoutineComponent& c, Loop loop) {
    switch (loop) {
        case Loop::NextFrame:
            return c.EveryFrame();
        case Loop::ShortGameWait:
            return c.SleepRepeatedly(kShortWait);
        case Loop::ZeroGameWait:
            return c.SleepRepeatedly(0.0f);
        case Loop::ShortRealtimeWait:
            break;
    }
    return c.SleepRealtimeRepeatedly(kShortWait);
}

template <Loop loop>
void ResumeLoops(benchmark::State& state) {
    BenchWorld world(kFrameSeconds);
    const std::vector<RoutineComponent*> components = world.Spawn<RoutineComponent>(kComponents);
    // Half the routines start a frame later, so that loops with waits of two frames wake every frame.
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i == components.size() / 2) world.Settle(1);
        components[i]->StartCoroutine(MakeLoop(*components[i], loop));
    }
    world.Settle(240);  // the scheduler's containers reach their steady size

    auto totalResumes = [&components] {
        std::uint64_t resumes = 0;
        for (const RoutineComponent* c : components) resumes += c->Resumes();
        return resumes;
    };
    const std::uint64_t resumesBefore = totalResumes();
    const AllocationCounter allocations;
    for (auto _ : state) world.GetEngine().RunFrame();
    const std::uint64_t allocated = allocations.Count();
    const std::uint64_t resumes = totalResumes() - resumesBefore;

    SetPerIteration(state, "allocs_per_frame", allocated);
    SetPerIteration(state, "resumes_per_frame", resumes);
    SetTimePerEvent(state, "per_resume", resumes);
    state.counters["allocs_per_resume"] = resumes > 0
                                              ? static_cast<double>(allocated) / static_cast<double>(resumes)
                                              : static_cast<double>(allocated);
    if (resumes == 0) state.SkipWithError("no routine resumed: the loops are not running");
}

BENCHMARK(ResumeLoops<Loop::NextFrame>)->Name(names::kNextFrameResumes);
BENCHMARK(ResumeLoops<Loop::ShortGameWait>)->Name(names::kShortWaitResumes);
BENCHMARK(ResumeLoops<Loop::ZeroGameWait>)->Name(names::kZeroWaitResumes);
BENCHMARK(ResumeLoops<Loop::ShortRealtimeWait>)->Name(names::kRealtimeWaitResumes);

}  // namespace
}  // namespace rr::bench
