// The benchmark program: every benchmark, then a summary of the engine's performance goals checked
// against the baselines of the same run. Accepts Google Benchmark's usual flags; by default each
// benchmark runs 9 times, interleaved with the others, and only the aggregates are printed
// (`--benchmark_repetitions=1` for a quick single run).

#include <vector>

#include <benchmark/benchmark.h>

#include "AudioMixBenchmarks.hpp"
#include "BenchNames.hpp"
#include "BenchSummary.hpp"
#include "LevelFrameBenchmarks.hpp"
#include "RenderBenchmarks.hpp"
#include "WindowBenchmarks.hpp"
#include "app/Registration.hpp"
#include "components/IdleComponent.hpp"
#include "components/RoutineComponent.hpp"
#include "components/TickingComponent.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"

namespace {

using namespace rr::bench;
namespace n = rr::bench::names;

std::vector<Goal> EngineGoals() {
    const double perComponent = static_cast<double>(n::kComponents);
    return {
        {"Update: frame of 1000 updating components, per call",
         Figure::Time(n::kTickingFrame, perComponent),
         {},
         10.0,
         "ns"},
        {"Update: the same less the empty frame, per call",
         Figure::TimeLess(n::kTickingFrame, n::kEmptyFrame, perComponent),
         {},
         10.0,
         "ns"},
        {"Update: frame of 1000 updating vs plain virtual loop", Figure::Time(n::kTickingFrame),
         Figure::Time(n::kPlainLoop), 3.0, "ns"},
        {"Update: frame of 1000 non-updating components vs empty scene", Figure::Time(n::kIdleFrame),
         Figure::Time(n::kEmptyFrame), 1.10, "ns"},
        {"Waits: frame with 1000 long waits less empty frame vs heap",
         Figure::TimeLess(n::kLongWaitFrame, n::kEmptyFrame), Figure::Time(n::kLongWaitHeap), 1.0, "ns"},
        {"Waits: ResumeDue with 1000 long waits vs timer heap", Figure::Time(n::kLongWaitScheduler),
         Figure::Time(n::kLongWaitHeap), 1.0, "ns"},
        {"Churn: frame, one of 1000 due, less empty frame vs heap",
         Figure::TimeLess(n::kChurnFrame, n::kEmptyFrame), Figure::Time(n::kChurnHeap), 1.0, "ns"},
        {"Churn: ResumeDue, one of 1000 due, vs timer heap", Figure::Time(n::kChurnScheduler),
         Figure::Time(n::kChurnHeap), 1.0, "ns"},
        {"Allocations per resume: NextFrame loops",
         Figure::CounterOf(n::kNextFrameResumes, "allocs_per_resume"),
         {},
         0.0,
         ""},
        {"Allocations per resume: short game-time waits",
         Figure::CounterOf(n::kShortWaitResumes, "allocs_per_resume"),
         {},
         0.0,
         ""},
        {"Allocations per resume: zero game-time waits",
         Figure::CounterOf(n::kZeroWaitResumes, "allocs_per_resume"),
         {},
         0.0,
         ""},
        {"Allocations per resume: short real-time waits",
         Figure::CounterOf(n::kRealtimeWaitResumes, "allocs_per_resume"),
         {},
         0.0,
         ""},
        {"Level: frame of the last level in play vs its Box2D step alone", Figure::Time(n::kLevelFrame),
         Figure::Time(n::kLevelBox2dStep), 1.5, "ns"},
        {"Audio: mixing 1/60 s, 8 channels and the engine note", Figure::Time(n::kAudioMixFrame), {}, 1.0e6,
         "ns"},
        {"Allocations per audio frame", Figure::CounterOf(n::kAudioMixFrame, "allocs_per_frame"), {}, 0.0, ""},
        {"Render: last level drawn at 1280x720 vs the same SDL calls", Figure::Time(n::kRenderFrame),
         Figure::Time(n::kRenderBaseline), 1.5, "ns"},
        {"Render: SDL_ttf renders per steady frame",
         Figure::CounterOf(n::kRenderFrame, "ttf_renders_per_frame"),
         {},
         0.0,
         ""},
        {"Render: SVG rasterisations per steady frame",
         Figure::CounterOf(n::kRenderFrame, "svg_rasterisations_per_frame"),
         {},
         0.0,
         ""},
        {"Render: allocations per steady frame",
         Figure::CounterOf(n::kRenderFrame, "allocs_per_frame"),
         {},
         0.0,
         ""},
        {"Window: process start to first presented frame, Xvfb, software",
         Figure::CounterOf(n::kWindowFigures, "first_frame_ms"),
         {},
         100.0,
         "ms"},
        {"Window: peak RSS, notice to a level driven, Xvfb, software",
         Figure::CounterOf(n::kWindowFigures, "peak_rss_mb"),
         {},
         48.0,
         "MB"},
    };
}

}  // namespace

int main(int argc, char** argv) {
    rr::Log::SetConsole(false);
    rr::RegisterEverything();  // the game's components, for the level benchmarks
    rr::ComponentRegistry& registry = rr::ComponentRegistry::Instance();
    registry.Register<TickingComponent>("TickingComponent");
    registry.Register<IdleComponent>("IdleComponent");
    registry.Register<RoutineComponent>("RoutineComponent");

    // This program's defaults, placed before the command line's flags so that those override them:
    // every benchmark runs several times, interleaved with the others, so that a slow spell of the
    // machine falls on a few runs of several benchmarks rather than on all runs of one, and the
    // summary reads medians.
    char repetitions[] = "--benchmark_repetitions=9";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregatesOnly[] = "--benchmark_display_aggregates_only=true";
    char minTime[] = "--benchmark_min_time=0.2";
    std::vector<char*> args{argv[0], repetitions, interleaving, aggregatesOnly, minTime};
    args.insert(args.end(), argv + 1, argv + argc);
    int argCount = static_cast<int>(args.size());
    benchmark::Initialize(&argCount, args.data());
    if (benchmark::ReportUnrecognizedArguments(argCount, args.data())) return 1;
    BenchSummary summary(EngineGoals());
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    // Missed goals are reported, not failed: timings depend on the machine and its load.
    return 0;
}
