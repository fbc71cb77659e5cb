#pragma once

namespace rr {

/// Registers every component type of the engine, the platform packages and the game, and the
/// play-script commands. Call once at start-up, before any scene loads.
void RegisterEverything();

}  // namespace rr
