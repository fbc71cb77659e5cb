#pragma once

namespace rr {

/// Registers the core's own component type (DontDestroyOnLoad). Call once at start.
void RegisterCoreComponents();

}  // namespace rr
