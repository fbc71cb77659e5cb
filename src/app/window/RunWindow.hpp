#pragma once
// `roadrules play`: the game in a window. One frame: pump SDL's events, the engine's frame on the
// measured time since the last one (capped at 0.1 s), then draw and present. Closing the window
// quits the game as Application::Quit does (every component hears it, the preferences are
// flushed); where no display can be opened it says so in one line and returns non-zero.

#include "app/window/WindowOptions.hpp"
#include "platform/engine/Engine.hpp"

namespace rr::window {

/// Runs until the window closes or the game quits; the process's exit code.
int RunWindow(const EngineSettings& settings, const WindowOptions& options);

}  // namespace rr::window
