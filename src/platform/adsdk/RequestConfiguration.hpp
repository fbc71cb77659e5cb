#pragma once
// Settings that apply to every later ad request of the app: how the app's audience is tagged,
// the highest content rating it accepts, whether the network may use the app's key across apps,
// and which devices always get test ads. Set with MobileAds::SetRequestConfiguration.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

/// A yes/no tag that may also be left unspecified (the network then decides).
enum class RequestTag { Unspecified = -1, False = 0, True = 1 };

enum class MaxAdContentRating { Unspecified, G, PG, T, MA };

struct RequestConfiguration {
    RequestTag tagForChildDirectedTreatment = RequestTag::Unspecified;
    RequestTag tagForUnderAgeOfConsent = RequestTag::Unspecified;
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
    /// Unset: the network's default.
    std::optional<bool> sameAppKeyEnabled;
    std::vector<std::string> testDeviceIds;

    bool operator==(const RequestConfiguration&) const = default;
};

/// "Unspecified", "False" or "True".
std::string_view RequestTagName(RequestTag tag);

}  // namespace rr
