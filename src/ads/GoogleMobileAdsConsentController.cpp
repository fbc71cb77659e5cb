/*
 * Runs the consent steps as a chain of SDK callbacks: update the consent information, check
 * whether ads are now allowed, and load the form only if they are not. The caller's completion is
 * copied into each callback, so it survives after the starting call has returned. One pass through
 * the chain reports to it at most once, with an error message or with an empty value for success.
 * The privacy form uses the same SDK call as the consent form but skips the update.
 */
#include "ads/GoogleMobileAdsConsentController.hpp"

#include <utility>

#include "platform/adsdk/ConsentForm.hpp"
#include "platform/adsdk/ConsentInformation.hpp"
#include "platform/adsdk/ConsentRequestParameters.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr {
namespace {

// Real users only: no debug geography, no test devices, not tagged under the age of consent.
ConsentRequestParameters RequestParameters() {
    ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.consentDebugSettings.debugGeography = DebugGeography::Disabled;
    parameters.consentDebugSettings.testDeviceHashedIds.clear();
    return parameters;
}

/// Where the running engine keeps the form's hook.
struct ConsentFormHook final : EngineService {
    Callback showform;
};

}  // namespace

Callback& GoogleMobileAdsConsentController::Showform() {
    return Engine::Current().Services().Get<ConsentFormHook>().showform;
}

bool GoogleMobileAdsConsentController::CanRequestAds() const {
    return ConsentInformation::CanRequestAds();
}

void GoogleMobileAdsConsentController::GatherConsent(ConsentCallback onComplete) {
    Log::Info("Gathering consent.");
    const ConsentRequestParameters parameters = RequestParameters();
    // Without a completion the method stops here, after the log line, and the consent service is
    // not contacted.
    if (!onComplete.IsSet()) return;
    ConsentInformation::Update(parameters,
                               ConsentInformation::UpdateCallback::Bind(
                                   *this, [this, onComplete](const std::optional<FormError>& updateError) {
                                       if (updateError) {
                                           onComplete(updateError->Message());
                                           return;
                                       }
                                       Log::Info("Consent information updated.");
                                       // Asked again after the update, since the fresh information
                                       // may have changed the answer. A user who already consented
                                       // therefore finishes here without seeing a form.
                                       if (CanRequestAds()) {
                                           onComplete(std::nullopt);
                                           return;
                                       }
                                       ShowConsentForm(onComplete);
                                   }));
}

void GoogleMobileAdsConsentController::ShowConsentForm(ConsentCallback onComplete) {
    // The callback captures only the completion; Showform is static and needs no `this`. Binding
    // to the component ties the callback to its lifetime.
    ConsentForm::LoadAndShowConsentFormIfRequired(
        ConsentForm::DismissedCallback::Bind(*this, [onComplete](const std::optional<FormError>& formError) {
            if (formError) {
                onComplete(formError->Message());
                return;
            }
            const Callback hook = Showform();  // a copy: the hook may set another while it runs
            hook();
        }));
}

void GoogleMobileAdsConsentController::ShowPrivacyOptionsForm(ConsentCallback onComplete) {
    Log::Info("Showing privacy options form.");
    if (!onComplete.IsSet()) return;
    ConsentForm::LoadAndShowConsentFormIfRequired(
        ConsentForm::DismissedCallback::Bind(*this, [onComplete](const std::optional<FormError>& formError) {
            // A dismissal without an error is silent: neither the completion nor the Showform hook
            // runs.
            if (formError) onComplete(formError->Message());
        }));
}

void GoogleMobileAdsConsentController::Describe(TypeBuilder<GoogleMobileAdsConsentController>& t) {
    // The getter asks the SDK each time, so nothing is cached here. The setter drops the value and
    // logs an error.
    t.Property<bool>(
        "CanRequestAds", [](const GoogleMobileAdsConsentController& c) { return c.CanRequestAds(); },
        [](GoogleMobileAdsConsentController&, bool) {
            Log::Error(
                "GoogleMobileAdsConsentController.CanRequestAds is read-only; the consent SDK decides it");
        });
}

}  // namespace rr
