/*
 * Passes each question and command to the consent service of the current network and keeps no
 * state of its own, so an answer reflects the service at the moment of the call.
 */
#include "platform/adsdk/ConsentInformation.hpp"

#include <utility>

#include "platform/adsdk/AdNetwork.hpp"
#include "platform/adsdk/ConsentService.hpp"

namespace rr {

ConsentStatus ConsentInformation::GetConsentStatus() {
    const AdNetwork* network = AdNetwork::Current("ConsentInformation.GetConsentStatus");
    return network ? network->Consent().Status() : ConsentStatus::Unknown;
}

bool ConsentInformation::CanRequestAds() {
    // A missing network reads as false, so code that asks here first requests no ads.
    const AdNetwork* network = AdNetwork::Current("ConsentInformation.CanRequestAds");
    return network && network->Consent().CanRequestAds();
}

PrivacyOptionsRequirementStatus ConsentInformation::GetPrivacyOptionsRequirementStatus() {
    const AdNetwork* network = AdNetwork::Current("ConsentInformation.GetPrivacyOptionsRequirementStatus");
    return network ? network->Consent().PrivacyOptionsRequirement()
                   : PrivacyOptionsRequirementStatus::Unknown;
}

// The callback is moved into the service, which runs it later; with no network it is dropped and
// never runs.
void ConsentInformation::Update(const ConsentRequestParameters& parameters, UpdateCallback onUpdated) {
    if (AdNetwork* network = AdNetwork::Current("ConsentInformation.Update"))
        network->Consent().Update(parameters, std::move(onUpdated));
}

void ConsentInformation::Reset() {
    if (AdNetwork* network = AdNetwork::Current("ConsentInformation.Reset")) network->Consent().Reset();
}

}  // namespace rr
