#pragma once
// The names of the level-frame benchmarks, for their source and the goal summary.

namespace rr::bench::names {

/// One headless frame of the last level in play (the autopilot driving it), one physics step each.
inline constexpr const char* kLevelFrame = "Level/FrameInPlay";
/// One Box2D step of the same level's world, with nothing of the engine or the game around it.
inline constexpr const char* kLevelBox2dStep = "Baseline/Box2dStep/SameLevelWorld";

}  // namespace rr::bench::names
