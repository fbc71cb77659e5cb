#pragma once
// Where the user's consent to personalised ads stands, and whether the app must offer a way to
// change it later.

#include <optional>
#include <string_view>

namespace rr {

enum class ConsentStatus {
    Unknown,      ///< no consent information yet on this device
    NotRequired,  ///< the user's region needs no consent
    Required,     ///< consent is needed and the user has not answered the form
    Obtained,     ///< the user has answered the form
};

enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };

/// "Unknown", "NotRequired", "Required" or "Obtained".
std::string_view ConsentStatusName(ConsentStatus status);
std::optional<ConsentStatus> ParseConsentStatus(std::string_view name);
/// "Unknown", "NotRequired" or "Required".
std::string_view PrivacyOptionsRequirementStatusName(PrivacyOptionsRequirementStatus status);
std::optional<PrivacyOptionsRequirementStatus> ParsePrivacyOptionsRequirementStatus(std::string_view name);

}  // namespace rr
