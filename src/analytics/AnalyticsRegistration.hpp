#pragma once

namespace rr {

/// Registers the analytics start-up components (FireBaseInitializer and FirebaseAnalyticsHandler
/// with their shared instances, GameAnalyticsInitializer, AttPermissionRequest). Call once at
/// start-up, after the engine's registration and before any scene loads.
void RegisterAnalyticsComponents();

}  // namespace rr
