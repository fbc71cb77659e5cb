#pragma once
// The ad-analytics SDK, as game code uses it: initialisation, ad events (what happened to which
// kind of ad, from which ad network, at which placement) and business events (revenue). Every
// event is kept in the local event store; those the real service would drop (sent before
// initialisation, an ad-network name that is not lower case, a currency that is not an ISO code)
// are marked there with the reason.
//
// The SDK reports the player's answer to the tracking-permission prompt to a
// TrackingPermissionListener; this game registers none.
//
// Main thread only. Without a running engine each call writes an error line and does nothing.

#include <cstdint>
#include <string_view>

#include "platform/analyticssdk/AdEventTypes.hpp"

namespace rr {

class AdAnalytics {
public:
    /// Starts the SDK. Asking again changes nothing.
    static void Initialize();
    /// `action` happened to an ad of `type` from the ad network `sdkName` at `placement`.
    static void LogAdEvent(AdAction action, AdType type, std::string_view sdkName,
                           std::string_view placement);
    /// Revenue: `amount` in the smallest unit the sender uses, for an item of `itemType` and
    /// `itemId`, in the cart `cartType` (may be empty).
    static void LogBusinessEvent(std::string_view currency, std::int32_t amount, std::string_view itemType,
                                 std::string_view itemId, std::string_view cartType);
};

}  // namespace rr
