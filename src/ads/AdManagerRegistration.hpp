#pragma once
// Registers the ad manager's component types (the manager and its consent controller) with the
// component registry. Called once at start-up, before any scene loads.

namespace rr {

void RegisterAdManagerComponents();

}  // namespace rr
