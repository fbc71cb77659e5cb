#pragma once
// The console report of the benchmark program, followed by a summary that checks the engine's
// performance goals against baselines measured in the same run. Times are CPU times. When a
// benchmark ran repeatedly, times are the median of its runs, so that one run slowed by the
// machine does not decide a goal, and counters are the mean of its runs, so that an allocation
// in any one of them shows.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace rr::bench {

/// A number read from this run's results: the CPU nanoseconds per iteration of `benchmark` (or its
/// counter `counter`), less the nanoseconds per iteration of `minus` if set, divided by `per`.
struct Figure {
    /// Nanoseconds per iteration of `benchmark`, divided by `per` (calls per iteration).
    static Figure Time(std::string benchmark, double per = 1.0) {
        return {std::move(benchmark), {}, {}, per};
    }
    /// The same, less the nanoseconds per iteration of `minus` (such as the empty frame).
    static Figure TimeLess(std::string benchmark, std::string minus, double per = 1.0) {
        return {std::move(benchmark), {}, std::move(minus), per};
    }
    /// The counter `counter` of `benchmark`.
    static Figure CounterOf(std::string benchmark, std::string counter) {
        return {std::move(benchmark), std::move(counter), {}, 1.0};
    }

    std::string benchmark;
    std::string counter;
    std::string minus;
    double per = 1.0;
};

/// A goal: `measured` at most `limit`, or, with a baseline, `measured / baseline` at most `limit`.
struct Goal {
    std::string label;
    Figure measured;
    std::optional<Figure> baseline;
    double limit = 0.0;
    std::string unit;  ///< of `measured` (and `baseline`)
};

class BenchSummary : public benchmark::ConsoleReporter {
public:
    /// `goals` are checked, in this order, once every benchmark has run.
    explicit BenchSummary(std::vector<Goal> goals);

    /// Prints the runs as the console reporter does and keeps their figures.
    void ReportRuns(const std::vector<Run>& runs) override;
    /// Prints the goal summary after the last benchmark.
    void Finalize() override;

    /// The figure, or nothing when a benchmark it needs did not run (filtered out, or failed).
    std::optional<double> Evaluate(const Figure& figure) const;
    /// True when every goal whose benchmarks ran holds. Valid after Finalize.
    bool AllHeld() const { return m_allHeld; }

private:
    struct Result {
        double nanosPerIteration = 0.0;
        std::map<std::string, double, std::less<>> counters;
        std::int64_t repetitions = 1;
    };

    std::vector<Goal> m_goals;
    std::map<std::string, Result, std::less<>> m_results;
    bool m_allHeld = true;
};

}  // namespace rr::bench
