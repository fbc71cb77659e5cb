#pragma once
// Gathers the user's consent to ads through the consent SDK, for the ad manager. It asks the
// consent service where consent stands for this user and, when consent is still needed, puts the
// consent form on screen. Its answers come as the ad SDK delivers its events (on the main thread
// once the manager has asked for that) and never reach a component that is gone.
//
// A clean answer of the consent form calls the `Showform` hook, not the caller's completion: in the
// run in which the user answers the form, the caller hears nothing more. The hook belongs to the
// running engine, so every start of the game begins without one.

#include <optional>
#include <string>

#include "platform/adsdk/AdCallback.hpp"
#include "platform/adsdk/FormError.hpp"
#include "platform/engine/core/Callback.hpp"
#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class GoogleMobileAdsConsentController : public Component {
public:
    /// Gets the error's message, or nothing on success.
    using ConsentCallback = AdCallback<std::optional<std::string>>;

    /// Run after the consent form was answered without an error: the running engine's hook, unset
    /// unless someone sets it.
    static Callback& Showform();

    /// Consent obtained or not required: the app may request ads. False while the status is
    /// unknown or consent is required.
    bool CanRequestAds() const;

    /// Writes "Gathering consent.", then (when `onComplete` is set) updates the consent
    /// information. An update error goes to `onComplete` with its message; a status that allows
    /// ads afterwards completes with nothing; otherwise the consent form is shown, and a form
    /// error goes to `onComplete` while a clean answer runs `Showform` only.
    void GatherConsent(ConsentCallback onComplete);
    /// Writes "Showing privacy options form." and (when `onComplete` is set) shows the consent
    /// form if required; only a form error reaches `onComplete`.
    void ShowPrivacyOptionsForm(ConsentCallback onComplete);

    /// The read-only `CanRequestAds` for inspection.
    static void Describe(TypeBuilder<GoogleMobileAdsConsentController>& t);

private:
    /// The form step of GatherConsent, after a clean update that leaves ads not allowed.
    void ShowConsentForm(ConsentCallback onComplete);
};

}  // namespace rr
