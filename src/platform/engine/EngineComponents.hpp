#pragma once

namespace rr {

/// Registers the engine's own component types (UI, audio, DontDestroyOnLoad). Call once at start.
void RegisterEngineComponents();

}  // namespace rr
