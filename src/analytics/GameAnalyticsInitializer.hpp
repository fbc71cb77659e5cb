#pragma once
// Starts the ad-analytics SDK once before its scene's first frame. It is also the SDK's
// tracking-permission listener: each answer initialises the SDK as well (nothing registers it as
// the listener, so those run only if the SDK calls them). The ad manager then sends its ad and
// revenue events to the SDK directly.

#include "platform/analyticssdk/TrackingPermissionListener.hpp"
#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class GameAnalyticsInitializer : public Component, public TrackingPermissionListener {
public:
    void Start() override;

    void GameAnalyticsATTListenerNotDetermined() override;
    void GameAnalyticsATTListenerRestricted() override;
    void GameAnalyticsATTListenerDenied() override;
    void GameAnalyticsATTListenerAuthorized() override;

    /// The four listener operations.
    static void Describe(TypeBuilder<GameAnalyticsInitializer>& t);
};

}  // namespace rr
