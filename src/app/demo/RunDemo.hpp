#pragma once

#include "platform/engine/Engine.hpp"

namespace rr {

/// Runs the built-in demo scene headless until it quits (at most 30 s of real time); 0 on
/// success, 1 when the scene cannot be loaded.
int RunDemo(const EngineSettings& settings);

}  // namespace rr
