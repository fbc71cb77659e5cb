#pragma once

namespace rr {

/// Registers the driving level's component types (GamePlayScript with its shared instance,
/// Player, Timer, EnableEvents). Call once at start-up, after the engine's and the vehicle
/// package's registrations and before any scene loads.
void RegisterLevelComponents();

}  // namespace rr
