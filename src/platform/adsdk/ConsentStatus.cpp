/*
 * Converts the two consent enums to and from text through the name tables in the header, so the
 * names are defined only there.
 */
#include "platform/adsdk/ConsentStatus.hpp"

namespace rr {

std::string_view ConsentStatusName(ConsentStatus status) {
    // A value outside the table reads as "Unknown", the same text as the real Unknown status.
    return kConsentStatusNames.NameOf(status).value_or("Unknown");
}

std::optional<ConsentStatus> ParseConsentStatus(std::string_view name) {
    return kConsentStatusNames.ValueNamed(name);
}

std::string_view PrivacyOptionsRequirementStatusName(PrivacyOptionsRequirementStatus status) {
    return kPrivacyOptionsRequirementStatusNames.NameOf(status).value_or("Unknown");
}

std::optional<PrivacyOptionsRequirementStatus> ParsePrivacyOptionsRequirementStatus(std::string_view name) {
    return kPrivacyOptionsRequirementStatusNames.ValueNamed(name);
}

}  // namespace rr
