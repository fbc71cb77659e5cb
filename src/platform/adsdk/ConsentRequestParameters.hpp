#pragma once
// What an update of the consent information tells the consent service about the user, and the
// settings that let a developer's test device pretend to be in a region.

#include <string>
#include <vector>

namespace rr {

enum class DebugGeography {
    Disabled,  ///< the device's own region
    Eea,       ///< as if in the European Economic Area
    NotEea,    ///< as if elsewhere
};

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    /// The user is under the age of consent. Recorded; the simulated service asks no less for it.
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

}  // namespace rr
