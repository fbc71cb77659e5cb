#pragma once
// The consent SDK's view of the user's consent, as game code uses it: the status kept from
// earlier runs, its update for this run, and whether ads may be requested. Without a running
// engine each call writes an error line and does nothing (the status reads Unknown).

#include <optional>

#include "platform/adsdk/AdCallback.hpp"
#include "platform/adsdk/ConsentRequestParameters.hpp"
#include "platform/adsdk/ConsentStatus.hpp"
#include "platform/adsdk/FormError.hpp"

namespace rr {

class ConsentInformation {
public:
    /// Gets the error, or nothing on success.
    using UpdateCallback = AdCallback<std::optional<FormError>>;

    /// The status as last updated, in this run or an earlier one; Unknown on a new device.
    static ConsentStatus GetConsentStatus();
    /// Whether the app may request ads now: consent obtained or not required.
    static bool CanRequestAds();
    static PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus();
    /// Asks the service where consent stands for this user. The status has changed when
    /// `onUpdated` runs with no error; with an error it is unchanged. Asynchronous.
    static void Update(const ConsentRequestParameters& parameters, UpdateCallback onUpdated);
    /// Forgets the stored consent (for testing the first run on a device).
    static void Reset();
};

}  // namespace rr
