// The window as a player meets it: the time from process start to the first presented frame of
// `roadrules play` (software renderer, under an Xvfb the run starts, SDL left to pick its own sound
// driver as on a player's machine), the median of several launches, and the peak resident memory of a game driven from the privacy notice into a level,
// through the menu, the test ads and the pause panel. bench/window/play_figures.sh does the
// launching and the clicking (with xdotool, as the window test does); this reads its figures.
// Skipped, saying why, where Xvfb or xdotool is missing.

#include <cstdio>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "WindowBenchmarks.hpp"

namespace rr::bench {
namespace {

constexpr int kLaunches = 9;

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

void WindowFigures(benchmark::State& state) {
    const std::string command = Quoted(ROADRULES_BENCH_DIR "/window/play_figures.sh") + " " +
                                Quoted(ROADRULES_BINARY) + " " + Quoted(ROADRULES_CONTENT_DIR) + " " +
                                Quoted(ROADRULES_BENCH_WORK_DIR) + " " + std::to_string(kLaunches) + " 2>&1";
    double firstFrameMs = -1.0, peakKb = -1.0;
    std::string last, launches;
    for (auto _ : state) {
        const std::unique_ptr<FILE, int (*)(FILE*)> run(popen(command.c_str(), "r"), pclose);
        if (!run) {
            state.SkipWithError("cannot run bench/window/play_figures.sh");
            return;
        }
        char line[512];
        while (std::fgets(line, sizeof line, run.get())) {
            last = line;
            if (std::sscanf(line, "first_frame_ms %lf", &firstFrameMs) == 1) launches = line;
            std::sscanf(line, "peak_rss_kb %lf", &peakKb);
        }
    }
    if (firstFrameMs < 0.0 || peakKb < 0.0) {
        state.SkipWithError(("the window run gave no figures: " + last).c_str());
        return;
    }
    // Every launch's figure, for a reader to see the spread of a loaded machine.
    launches = launches.substr(launches.find(' ') + 1);
    while (!launches.empty() && launches.back() == '\n') launches.pop_back();
    state.SetLabel("first frames (median, then each launch, ms): " + launches);
    state.counters["first_frame_ms"] = firstFrameMs;
    state.counters["peak_rss_mb"] = peakKb / 1024.0;
}

// One run: it takes half a minute, and its first-frame figure is already a median.
BENCHMARK(WindowFigures)
    ->Name(names::kWindowFigures)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rr::bench
