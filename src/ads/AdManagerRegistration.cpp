/*
 * Adds the consent controller and the ad manager to the shared component registry, each under a
 * text equal to its class name.
 */
#include "ads/AdManagerRegistration.hpp"

#include "ads/AdmobManager.hpp"
#include "ads/GoogleMobileAdsConsentController.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"

namespace rr {

void RegisterAdManagerComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<GoogleMobileAdsConsentController>("GoogleMobileAdsConsentController");
    registry.Register<AdmobManager>("AdmobManager");
}

}  // namespace rr
