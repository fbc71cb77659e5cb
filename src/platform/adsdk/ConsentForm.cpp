/*
 * Hands each form call to the consent service of the current network; with no network the callback
 * is dropped without being run, so nothing should depend on it arriving.
 */
#include "platform/adsdk/ConsentForm.hpp"

#include <utility>

#include "platform/adsdk/AdNetwork.hpp"
#include "platform/adsdk/ConsentService.hpp"

namespace rr {

void ConsentForm::LoadAndShowConsentFormIfRequired(DismissedCallback onDismissed) {
    if (AdNetwork* network = AdNetwork::Current("ConsentForm.LoadAndShowConsentFormIfRequired"))
        network->Consent().LoadAndShowConsentFormIfRequired(std::move(onDismissed));
}

void ConsentForm::ShowPrivacyOptionsForm(DismissedCallback onDismissed) {
    if (AdNetwork* network = AdNetwork::Current("ConsentForm.ShowPrivacyOptionsForm"))
        network->Consent().ShowPrivacyOptionsForm(std::move(onDismissed));
}

}  // namespace rr
