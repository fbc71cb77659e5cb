#pragma once

namespace rr {

/// Registers the ads facade (AdsController, with its shared `Instance`) and the two panel
/// components (AdEventController, RewardedCounter). Call once at start-up, after the engine's and
/// the text package's registration and before any scene loads.
void RegisterAdsFacadeComponents();

}  // namespace rr
