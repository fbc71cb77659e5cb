#pragma once
// The last level in play, as the level-frame and drawing benchmarks measure it: loaded with the
// autopilot driving it.

#include <memory>

#include <benchmark/benchmark.h>

#include "app/autopilot/Autopilot.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr::bench {

inline constexpr int kLevel = 11;  ///< the last level: the most rule points and obstacles
/// Frames of the opening and the engine start, at most, before the car drives.
inline constexpr int kMaxSetUpFrames = 2000;

/// Settings of the benchmarks' engine: the game's content, no data directory (preferences in
/// memory, no files), a physics step a frame.
EngineSettings LevelSettings();

/// A new game on LevelSettings, as every run of the game starts; null with an error on `state` when
/// it cannot start.
std::unique_ptr<Engine> StartBenchGame(benchmark::State& state);

/// Loads the level scene with kLevel selected and lets `pilot` play until the car drives; false
/// with an error on `state` when it cannot.
bool StartLevel(Engine& engine, std::unique_ptr<Autopilot>& pilot, benchmark::State& state);

}  // namespace rr::bench
