#pragma once
// What the network answers to a load: the ad it fills the request with, or an error.

#include <optional>
#include <string>

#include "platform/adsdk/AdError.hpp"
#include "platform/adsdk/AdValue.hpp"
#include "platform/adsdk/ResponseInfo.hpp"
#include "platform/adsdk/Reward.hpp"

namespace rr {

/// An ad the network filled a request with.
struct AdFill {
    std::string adUnitId;
    ResponseInfo response;
    AdValue value;                ///< what each impression pays, unless the network is told otherwise
    Reward reward;                ///< rewarded formats: what watching it earns
    double expirySeconds = 3600;  ///< real seconds after delivery during which it can be shown
};

/// Exactly one of the two is set.
struct AdLoadResult {
    std::optional<AdFill> fill;
    std::optional<AdError> error;
};

}  // namespace rr
