#pragma once
// The consent SDK's forms, as game code uses them. A form is an overlay that stays on screen until
// the player answers it. Without a running engine each call writes an error line and does nothing.

#include <optional>

#include "platform/adsdk/AdCallback.hpp"
#include "platform/adsdk/FormError.hpp"

namespace rr {

class ConsentForm {
public:
    /// Gets the error, or nothing when the form was answered (or was not needed).
    using DismissedCallback = AdCallback<std::optional<FormError>>;

    /// When the last update found consent required, loads the consent form and shows it;
    /// `onDismissed` runs once the player has answered it (the status is then Obtained) or it
    /// failed. When consent is not required it runs with no error and no form is shown.
    static void LoadAndShowConsentFormIfRequired(DismissedCallback onDismissed);
    /// Shows the form on which the player can change their answer, when privacy options are
    /// required; otherwise `onDismissed` gets an error.
    static void ShowPrivacyOptionsForm(DismissedCallback onDismissed);
};

}  // namespace rr
