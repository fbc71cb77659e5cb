#pragma once
// Where the user's consent to personalised ads stands, and whether the app must offer a way to
// change it later.

#include <optional>
#include <string_view>

#include "platform/engine/base/NameTable.hpp"

namespace rr {

enum class ConsentStatus {
    Unknown,      ///< no consent information yet on this device
    NotRequired,  ///< the user's region needs no consent
    Required,     ///< consent is needed and the user has not answered the form
    Obtained,     ///< the user has answered the form
};

enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };

/// The statuses with their names in the consent service's stored state and in messages.
inline constexpr auto kConsentStatusNames = MakeNameTable<ConsentStatus>({
    {ConsentStatus::Unknown, "Unknown"},
    {ConsentStatus::NotRequired, "NotRequired"},
    {ConsentStatus::Required, "Required"},
    {ConsentStatus::Obtained, "Obtained"},
});
inline constexpr auto kPrivacyOptionsRequirementStatusNames = MakeNameTable<PrivacyOptionsRequirementStatus>({
    {PrivacyOptionsRequirementStatus::Unknown, "Unknown"},
    {PrivacyOptionsRequirementStatus::NotRequired, "NotRequired"},
    {PrivacyOptionsRequirementStatus::Required, "Required"},
});

/// The status's name in kConsentStatusNames.
std::string_view ConsentStatusName(ConsentStatus status);
std::optional<ConsentStatus> ParseConsentStatus(std::string_view name);
/// The status's name in kPrivacyOptionsRequirementStatusNames.
std::string_view PrivacyOptionsRequirementStatusName(PrivacyOptionsRequirementStatus status);
std::optional<PrivacyOptionsRequirementStatus> ParsePrivacyOptionsRequirementStatus(std::string_view name);

}  // namespace rr
