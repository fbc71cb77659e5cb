#pragma once
// The names of the drawing benchmarks, for their source and the goal summary.

namespace rr::bench::names {

/// One frame of the last level in play (the ground, the HUD and the driving controls) drawn by
/// the renderer at 1280x720 with the software renderer, nothing in it changing.
inline constexpr const char* kRenderFrame = "Render/LevelFrame1280x720";
/// The same frame's rectangles, textures and texts drawn straight with SDL calls.
inline constexpr const char* kRenderBaseline = "Baseline/SdlCalls/SameLevelFrame1280x720";

}  // namespace rr::bench::names
