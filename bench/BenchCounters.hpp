#pragma once
// The counters the benchmarks attach to their results, so that every figure reads the same way.

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

namespace rr::bench {

// Read allocation counts right after the timed loop: setting a counter allocates.

/// `name` = `total` / iterations (per frame, for benchmarks whose iteration is a frame).
inline void SetPerIteration(benchmark::State& state, const std::string& name, std::uint64_t total) {
    state.counters[name] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}

/// `name` = CPU time per event, for `total` events over the whole timed loop (printed in seconds
/// with an SI prefix: "2.5ns").
inline void SetTimePerEvent(benchmark::State& state, const std::string& name, std::uint64_t total) {
    state.counters[name] = benchmark::Counter(static_cast<double>(total),
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace rr::bench
