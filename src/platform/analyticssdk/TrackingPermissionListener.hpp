#pragma once
// What the ad-analytics SDK tells a listener about the player's answer to the system's
// tracking-permission prompt (on systems that ask). Each operation is called once, on the main
// thread, with the answer it names.

namespace rr {

class TrackingPermissionListener {
public:
    virtual ~TrackingPermissionListener() = default;

    /// The player has not answered yet.
    virtual void GameAnalyticsATTListenerNotDetermined() = 0;
    /// The device does not let the app ask.
    virtual void GameAnalyticsATTListenerRestricted() = 0;
    virtual void GameAnalyticsATTListenerDenied() = 0;
    virtual void GameAnalyticsATTListenerAuthorized() = 0;
};

}  // namespace rr
