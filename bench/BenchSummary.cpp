/*
 * Prints the usual console table while keeping each benchmark's time and counters under its name,
 * then judges the goals once the runs are over. ReportRuns fills the stored results, and Finalize
 * has Evaluate turn them into figures, prints a row for each goal and records whether one was
 * missed. A goal whose figures are absent is shown as not run and does not count as a miss.
 */
#include "BenchSummary.hpp"

#include <cstdint>
#include <cstdio>
#include <ostream>

namespace rr::bench {

// OO_None leaves out colour codes and tabular counters.
BenchSummary::BenchSummary(std::vector<Goal> goals) : ConsoleReporter(OO_None), m_goals(std::move(goals)) {}

void BenchSummary::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // A failed run stores nothing, so Evaluate later finds no figure for it.
        if (run.error_occurred) continue;
        // A benchmark run once stands for itself; of repeated runs only the aggregates are read.
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        const bool aggregate = run.run_type == Run::RT_Aggregate;
        const bool median = aggregate && run.aggregate_name == "median";
        const bool mean = aggregate && run.aggregate_name == "mean";
        if (!single && !median && !mean) continue;
        // The function name carries no aggregate suffix, so the median and the mean of one
        // benchmark meet in the same entry, each filling its own part.
        Result& result = m_results[run.run_name.function_name];
        if (single || median) {
            // Adjusted time is per iteration in the benchmark's own unit.
            result.nanosPerIteration =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            result.repetitions = single ? 1 : run.repetitions;
        }
        if (single || mean) {
            result.counters.clear();
            for (const auto& [name, counter] : run.counters) result.counters[name] = counter.value;
        }
    }
}

// A time of 5000 ns less a `minus` of 1000 ns, with `per` at 1000, gives 4 ns per call. The
// subtraction is in nanoseconds, so it suits times and not counters; `per` must not be zero.
std::optional<double> BenchSummary::Evaluate(const Figure& figure) const {
    auto found = m_results.find(figure.benchmark);
    if (found == m_results.end()) return std::nullopt;
    double value = found->second.nanosPerIteration;
    if (!figure.counter.empty()) {
        auto counter = found->second.counters.find(figure.counter);
        if (counter == found->second.counters.end()) return std::nullopt;
        value = counter->second;
    }
    if (!figure.minus.empty()) {
        auto minus = m_results.find(figure.minus);
        if (minus == m_results.end()) return std::nullopt;
        value -= minus->second.nanosPerIteration;
    }
    return value / figure.per;
}

void BenchSummary::Finalize() {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    // Benchmarks that run once by their own choice (a long run that takes its own median) are
    // named apart rather than making the whole table read as single runs.
    std::int64_t fewestRuns = 0;
    std::string once;
    for (const auto& [name, result] : m_results) {
        if (result.repetitions <= 1) {
            once += (once.empty() ? "" : ", ") + name;
            continue;
        }
        // Zero means no repeated benchmark has been seen yet. The smallest count is kept so that
        // the heading does not claim more runs than some benchmark had.
        if (fewestRuns == 0 || result.repetitions < fewestRuns) fewestRuns = result.repetitions;
    }
    char line[256];
    if (fewestRuns > 1)
        std::snprintf(line, sizeof line,
                      "\ngoals on medians of CPU time and means of counters, over %lld runs\n",
                      static_cast<long long>(fewestRuns));
    else
        std::snprintf(line, sizeof line, "\ngoals on CPU time and counters of a single run\n");
    out << line;
    if (fewestRuns > 1 && !once.empty()) out << "run once: " << once << "\n";
    std::snprintf(line, sizeof line, "%-66s %12s %12s %8s %9s  %s\n", "goal", "measured", "baseline", "ratio",
                  "limit", "result");
    out << line << std::string(118, '-') << "\n";
    for (const Goal& goal : m_goals) {
        const std::optional<double> measured = Evaluate(goal.measured);
        const std::optional<double> baseline = goal.baseline ? Evaluate(*goal.baseline) : std::nullopt;
        // A goal with a baseline needs both figures, as half a ratio cannot be judged.
        if (!measured || (goal.baseline && !baseline)) {
            std::snprintf(line, sizeof line, "%-66s %12s %12s %8s %9s  %s\n", goal.label.c_str(), "-", "-",
                          "-", "-", "not run");
            out << line;
            continue;
        }
        char measuredText[32];
        char baselineText[32] = "-";
        char ratioText[32] = "-";
        char limitText[32];
        std::snprintf(measuredText, sizeof measuredText, "%.3f %s", *measured, goal.unit.c_str());
        bool held;
        if (baseline) {
            // A baseline can be zero or negative once `minus` is taken off, and a ratio to it
            // would mean nothing. It is then printed as 0.00x, and the goal holds only if the
            // measured value is not above zero either. Otherwise 6 ns against 4 ns gives 1.50x,
            // which a limit of 1.5 still accepts.
            const double ratio = *baseline > 0.0 ? *measured / *baseline : 0.0;
            std::snprintf(baselineText, sizeof baselineText, "%.3f %s", *baseline, goal.unit.c_str());
            std::snprintf(ratioText, sizeof ratioText, "%.2fx", ratio);
            std::snprintf(limitText, sizeof limitText, "<= %.2fx", goal.limit);
            held = *baseline > 0.0 ? ratio <= goal.limit : *measured <= 0.0;
        } else {
            std::snprintf(limitText, sizeof limitText, "<= %g", goal.limit);
            held = *measured <= goal.limit;
        }
        // One miss is enough, and no later goal sets this back to true.
        if (!held) m_allHeld = false;
        std::snprintf(line, sizeof line, "%-66s %12s %12s %8s %9s  %s\n", goal.label.c_str(), measuredText,
                      baselineText, ratioText, limitText, held ? "held" : "MISSED");
        out << line;
    }
    out << (m_allHeld ? "every goal that ran held\n" : "some goals were missed\n");
}

}  // namespace rr::bench
