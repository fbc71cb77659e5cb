/*
 * Adds three ad-related component types to the one shared component registry in a single call,
 * each under a text name equal to its class name.
 */
#include "ads/AdsFacadeRegistration.hpp"

#include "ads/AdEventController.hpp"
#include "ads/AdsController.hpp"
#include "ads/RewardedCounter.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"

namespace rr {

void RegisterAdsFacadeComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<AdsController>("AdsController");
    registry.Register<AdEventController>("AdEventController");
    registry.Register<RewardedCounter>("RewardedCounter");
}

}  // namespace rr
