#pragma once
// The ad SDK's global settings and its start, as game code uses them. Without a running engine
// each call writes an error line and does nothing.

#include <optional>

#include "platform/adsdk/AdCallback.hpp"
#include "platform/adsdk/InitializationStatus.hpp"
#include "platform/adsdk/RequestConfiguration.hpp"

namespace rr {

class MobileAds {
public:
    /// Gets the per-adapter status, or nothing when the start failed.
    using InitializationCallback = AdCallback<std::optional<InitializationStatus>>;

    /// Starts the SDK; `onComplete` runs when it has started (after the network's initialisation
    /// latency; at once, in the next delivery, once it has started before). Ads can be loaded
    /// before it completes.
    static void Initialize(InitializationCallback onComplete);
    /// Applies to every later request.
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    /// The configuration set last; a default one when none was set.
    static RequestConfiguration GetRequestConfiguration();
    /// On iOS, whether the app pauses while a full-screen ad covers it. Recorded on this platform,
    /// where the app keeps running under the ad.
    static void SetIosAppPauseOnBackground(bool pause);
    /// Whether the SDK raises its events (load answers, ad events, app-state changes, consent
    /// answers) on the engine's main thread, between frames. Off until set: they then come on the
    /// network's own thread, where the scene must not be touched.
    static void SetRaiseAdEventsOnMainThread(bool onMainThread);
    static bool RaisesAdEventsOnMainThread();
};

}  // namespace rr
