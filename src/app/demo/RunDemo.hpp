#pragma once

#include "platform/engine/base/ExitCode.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr {

/// Runs the built-in demo scene headless until it quits (at most 30 s of real time); Ok, or Failed
/// when the scene cannot be loaded.
ExitCode RunDemo(const EngineSettings& settings);

}  // namespace rr
