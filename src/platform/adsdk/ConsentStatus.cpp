#include "platform/adsdk/ConsentStatus.hpp"

namespace rr {
namespace {

constexpr ConsentStatus kAllStatuses[] = {ConsentStatus::Unknown, ConsentStatus::NotRequired,
                                          ConsentStatus::Required, ConsentStatus::Obtained};
constexpr PrivacyOptionsRequirementStatus kAllPrivacyStatuses[] = {
    PrivacyOptionsRequirementStatus::Unknown, PrivacyOptionsRequirementStatus::NotRequired,
    PrivacyOptionsRequirementStatus::Required};

}  // namespace

std::string_view ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "Unknown";
}

std::optional<ConsentStatus> ParseConsentStatus(std::string_view name) {
    for (const ConsentStatus status : kAllStatuses)
        if (ConsentStatusName(status) == name) return status;
    return std::nullopt;
}

std::string_view PrivacyOptionsRequirementStatusName(PrivacyOptionsRequirementStatus status) {
    switch (status) {
        case PrivacyOptionsRequirementStatus::Unknown:
            return "Unknown";
        case PrivacyOptionsRequirementStatus::NotRequired:
            return "NotRequired";
        case PrivacyOptionsRequirementStatus::Required:
            return "Required";
    }
    return "Unknown";
}

std::optional<PrivacyOptionsRequirementStatus> ParsePrivacyOptionsRequirementStatus(std::string_view name) {
    for (const PrivacyOptionsRequirementStatus status : kAllPrivacyStatuses)
        if (PrivacyOptionsRequirementStatusName(status) == name) return status;
    return std::nullopt;
}

}  // namespace rr
