// Pending game-time waits: a frame with 1000 routines waiting (long waits; one wait due and re-armed
// per frame) against a heap of std::function timers checked once per frame the same way. The
// scheduler's ResumeDue is also measured alone, without the rest of the frame.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"
#include "BenchCounters.hpp"
#include "BenchNames.hpp"
#include "BenchWorld.hpp"
#include "TimerHeap.hpp"
#include "components/RoutineComponent.hpp"

namespace rr::bench {
namespace {

using names::kComponents;

// A power of two, so that game time and every wake-up time below are exact.
constexpr double kFrameSeconds = 1.0 / 64.0;
// Long enough never to end during a benchmark.
constexpr float kLongWait = 1.0e9f;
// With 1000 waits of 1000 frames, staggered by one frame, exactly one falls due each frame.
constexpr float kChurnPeriod = static_cast<float>(kComponents * kFrameSeconds);

enum class Load { LongWaits, OneDuePerFrame };

std::uint64_t TotalResumes(const std::vector<RoutineComponent*>& components) {
    std::uint64_t resumes = 0;
    for (const RoutineComponent* c : components) resumes += c->Resumes();
    return resumes;
}

std::vector<RoutineComponent*> StartWaits(BenchWorld& world, Load load) {
    std::vector<RoutineComponent*> components = world.Spawn<RoutineComponent>(kComponents);
    for (std::size_t i = 0; i < components.size(); ++i) {
        RoutineComponent& c = *components[i];
        if (load == Load::LongWaits)
            c.StartCoroutine(c.SleepRepeatedly(kLongWait));
        else
            c.StartCoroutine(
                c.WakeEvery(static_cast<float>(static_cast<double>(i + 1) * kFrameSeconds), kChurnPeriod));
    }
    // Two full churn periods: every routine has woken and re-armed, the heaps have their steady size.
    world.Settle(2 * static_cast<int>(kComponents));
    return components;
}

void ReportResumes(benchmark::State& state, std::uint64_t resumes, std::uint64_t allocated) {
    SetPerIteration(state, "allocs_per_frame", allocated);
    SetPerIteration(state, "resumes_per_frame", resumes);
}

/// A whole engine frame with 1000 routines waiting game time.
template <Load load>
void EngineFrame(benchmark::State& state) {
    BenchWorld world(kFrameSeconds);
    const std::vector<RoutineComponent*> components = StartWaits(world, load);

    const std::uint64_t resumesBefore = TotalResumes(components);
    const AllocationCounter allocations;
    for (auto _ : state) world.GetEngine().RunFrame();
    ReportResumes(state, TotalResumes(components) - resumesBefore, allocations.Count());
}

/// Only the scheduler's share of such a frame: set the clocks, resume what is due.
template <Load load>
void SchedulerResumeDue(benchmark::State& state) {
    BenchWorld world(kFrameSeconds);
    const std::vector<RoutineComponent*> components = StartWaits(world, load);
    RoutineScheduler& scheduler = world.GetEngine().Routines();
    double gameTime = world.GetEngine().Clock().gameTime;
    double realTime = world.GetEngine().Clock().realTime;

    const std::uint64_t resumesBefore = TotalResumes(components);
    const AllocationCounter allocations;
    for (auto _ : state) {
        gameTime += kFrameSeconds;
        realTime += kFrameSeconds;
        scheduler.SetClocks(gameTime, realTime);
        scheduler.ResumeDue(gameTime, realTime);
    }
    ReportResumes(state, TotalResumes(components) - resumesBefore, allocations.Count());
}

/// The baseline: 1000 timers in a heap of {time, std::function}, the clock advanced and the heap
/// checked once per frame; a due timer's callback re-arms it as the routine's loop does.
template <Load load>
void TimerHeapFrame(benchmark::State& state) {
    struct Clock {
        TimerHeap* heap;
        double now;
        std::uint64_t fired;
    };
    // Small enough (one pointer) for std::function's inline storage, as a typical callback is.
    struct Rearm {
        Clock* clock;
        void operator()() const {
            ++clock->fired;
            clock->heap->Add(clock->now + static_cast<double>(kChurnPeriod), *this);
        }
    };

    TimerHeap heap(kComponents + 1);
    Clock clock{&heap, 0.0, 0};
    for (std::size_t i = 0; i < kComponents; ++i) {
        const double at = load == Load::LongWaits ? static_cast<double>(kLongWait)
                                                  : static_cast<double>(i + 1) * kFrameSeconds;
        heap.Add(at, Rearm{&clock});
    }
    for (std::size_t i = 0; i < 2 * kComponents; ++i) {  // the same warm-up as the routines get
        clock.now += kFrameSeconds;
        heap.RunDue(clock.now);
    }

    const std::uint64_t firedBefore = clock.fired;
    const AllocationCounter allocations;
    for (auto _ : state) {
        clock.now += kFrameSeconds;
        heap.RunDue(clock.now);
    }
    ReportResumes(state, clock.fired - firedBefore, allocations.Count());
}

BENCHMARK(EngineFrame<Load::LongWaits>)->Name(names::kLongWaitFrame);
BENCHMARK(SchedulerResumeDue<Load::LongWaits>)->Name(names::kLongWaitScheduler);
BENCHMARK(TimerHeapFrame<Load::LongWaits>)->Name(names::kLongWaitHeap);
BENCHMARK(EngineFrame<Load::OneDuePerFrame>)->Name(names::kChurnFrame);
BENCHMARK(SchedulerResumeDue<Load::OneDuePerFrame>)->Name(names::kChurnScheduler);
BENCHMARK(TimerHeapFrame<Load::OneDuePerFrame>)->Name(names::kChurnHeap);

}  // namespace
}  // namespace rr::bench
