#pragma once
// `roadrules play`: the game in a window. One frame: pump SDL's events, the engine's frame on the
// measured time since the last one (capped at 0.1 s), then draw and present. Closing the window
// quits the game as Application::Quit does (every component hears it, the preferences are
// flushed); where no display can be opened it says so in one line and returns non-zero.

#include "app/window/WindowOptions.hpp"
#include "platform/engine/base/ExitCode.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr::window {

/// Runs until the window closes or the game quits: Ok; Failed when no window could be opened;
/// DataNotKept when the player's progress did not reach the disk.
ExitCode RunWindow(const EngineSettings& settings, const WindowOptions& options);

}  // namespace rr::window
