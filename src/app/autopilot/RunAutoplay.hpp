#pragma once
// `roadrules autoplay`: boots straight into the level scene and lets the autopilot drive every
// level in order, as a player would go through them: after a completed level the level-complete
// panel's next button, after a failed one the next level chosen afresh. Prints a line per level
// (number, result, countdown time used of the limit, lives left, cash) and, at the end, how many
// game seconds it ran per second of wall time. Frames are the engine's fixed headless frames,
// run back to back.

#include "platform/engine/Engine.hpp"

namespace rr {

struct AutoplayOptions {
    /// Also require every level clean (LevelResult::IsClean) and no error line in the log.
    bool requireClean = false;
    /// The vehicle to drive, as the garage numbers them.
    int vehicle = 0;
};

/// 0 when every level was completed (and, with requireClean, clean); 1 when one was not; 2 when
/// the level scene cannot be loaded or the vehicle does not exist.
int RunAutoplay(const EngineSettings& settings, const AutoplayOptions& options);

}  // namespace rr
