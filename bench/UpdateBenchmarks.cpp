// Update cost: an engine frame of components that override Update against a plain loop of virtual
// calls on the same objects, and components that do not override Update against an empty scene.

#include <cstdint>
#include <type_traits>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"
#include "BenchCounters.hpp"
#include "BenchNames.hpp"
#include "BenchWorld.hpp"
#include "components/IdleComponent.hpp"
#include "components/TickingComponent.hpp"

namespace rr::bench {
namespace {

using names::kComponents;

std::uint64_t TotalTicks(const std::vector<TickingComponent*>& components) {
    std::uint64_t ticks = 0;
    for (const TickingComponent* c : components) ticks += c->Ticks();
    return ticks;
}

/// One engine frame of a scene with `kComponents` components of type `T`, or of an empty scene.
template <class T>
void EngineFrame(benchmark::State& state) {
    BenchWorld world;
    std::vector<T*> components;
    if constexpr (!std::is_void_v<T>) components = world.Spawn<T>(kComponents);
    world.Settle();

    std::uint64_t ticksBefore = 0;
    if constexpr (std::is_same_v<T, TickingComponent>) ticksBefore = TotalTicks(components);
    const AllocationCounter allocations;
    for (auto _ : state) world.GetEngine().RunFrame();
    SetPerIteration(state, "allocs_per_frame", allocations.Count());

    if constexpr (std::is_same_v<T, TickingComponent>) {
        // Proof that the frame did the work: every component updated once per frame.
        const std::uint64_t updates = TotalTicks(components) - ticksBefore;
        SetPerIteration(state, "updates_per_frame", updates);
        SetTimePerEvent(state, "per_call", updates);
    }
}

/// The same Update calls as EngineFrame<TickingComponent>, as a plain loop of virtual calls over
/// the same objects in the same order.
void PlainVirtualLoop(benchmark::State& state) {
    BenchWorld world;
    const std::vector<TickingComponent*> ticking = world.Spawn<TickingComponent>(kComponents);
    world.Settle();
    const std::vector<Component*> components(ticking.begin(), ticking.end());

    const AllocationCounter allocations;
    for (auto _ : state) {
        for (Component* c : components) c->Update();
        benchmark::ClobberMemory();
    }
    SetPerIteration(state, "allocs_per_frame", allocations.Count());
    SetTimePerEvent(state, "per_call", static_cast<std::uint64_t>(state.iterations()) * kComponents);
}

BENCHMARK(EngineFrame<void>)->Name(names::kEmptyFrame);
BENCHMARK(EngineFrame<TickingComponent>)->Name(names::kTickingFrame);
BENCHMARK(PlainVirtualLoop)->Name(names::kPlainLoop);
BENCHMARK(EngineFrame<IdleComponent>)->Name(names::kIdleFrame);

}  // namespace
}  // namespace rr::bench
