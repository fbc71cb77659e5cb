/*
 * Enters the four analytics component types in the shared ComponentRegistry, each under a string
 * equal to its class name; the string is written separately, so renaming a class does not change
 * the name it is registered under.
 */
#include "analytics/AnalyticsRegistration.hpp"

#include "analytics/AttPermissionRequest.hpp"
#include "analytics/FireBaseInitializer.hpp"
#include "analytics/FirebaseAnalyticsHandler.hpp"
#include "analytics/GameAnalyticsInitializer.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"

namespace rr {

void RegisterAnalyticsComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<FireBaseInitializer>("FireBaseInitializer");
    registry.Register<FirebaseAnalyticsHandler>("FirebaseAnalyticsHandler");
    registry.Register<GameAnalyticsInitializer>("GameAnalyticsInitializer");
    registry.Register<AttPermissionRequest>("AttPermissionRequest");
}

}  // namespace rr
