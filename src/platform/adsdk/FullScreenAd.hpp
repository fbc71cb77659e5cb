#pragma once
// What the four full-screen formats (interstitial, rewarded, rewarded interstitial, app open)
// share. A full-screen ad is made only by its format's Load and belongs to whoever holds it. It
// can be shown once, before it expires; shown, it stays on screen until the player closes it,
// then reports closed. Showing reports opened, then one impression and its paid event; a show
// that cannot happen reports failed to show with the reason.
//
// Events, raised as the SDK delivers them (AdNetwork): paid (value), impression recorded,
// clicked, full-screen content opened, full-screen content closed, full-screen content failed
// (error).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/adsdk/AdCallback.hpp"
#include "platform/adsdk/AdError.hpp"
#include "platform/adsdk/AdEvent.hpp"
#include "platform/adsdk/AdFormat.hpp"
#include "platform/adsdk/AdLoadResult.hpp"
#include "platform/adsdk/AdValue.hpp"
#include "platform/adsdk/ResponseInfo.hpp"
#include "platform/adsdk/Reward.hpp"

namespace rr {

class AdNetwork;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    AdFormat Format() const { return m_format; }
    const std::string& AdUnitId() const { return m_fill.adUnitId; }
    /// Not shown yet, not destroyed and not expired, in the run it was loaded in.
    bool CanShowAd() const;
    /// Frees the ad: it raises no more events, runs no reward callback and leaves the screen.
    void Destroy();
    bool IsDestroyed() const { return m_destroyed; }
    /// The response that delivered the ad.
    ResponseInfo GetResponseInfo() const { return m_fill.response; }

    AdEvent<AdValue>& OnAdPaid() { return m_paid; }
    AdEvent<>& OnAdImpressionRecorded() { return m_impression; }
    AdEvent<>& OnAdClicked() { return m_clicked; }
    AdEvent<>& OnAdFullScreenContentOpened() { return m_opened; }
    AdEvent<>& OnAdFullScreenContentClosed() { return m_closed; }
    AdEvent<AdError>& OnAdFullScreenContentFailed() { return m_failed; }

protected:
    /// Made by a format's Load when the network delivers `fill`.
    FullScreenAd(AdFormat format, AdFill fill, AdNetwork& network);

    /// Delivers a load through the network of the running engine; `caller` names the operation in
    /// error lines. `deliver` gets the network and its answer.
    static void RequestLoad(AdFormat format, std::string_view caller, const std::string& adUnitId,
                            std::function<void(AdNetwork&, const AdLoadResult&)> deliver);
    /// Shows the ad; `onReward` runs when the player earns the reward (rewarded formats).
    void ShowAd(std::string_view caller, AdCallback<Reward> onReward);
    const Reward& RewardItem() const { return m_fill.reward; }

private:
    friend class AdNetwork;

    AdFormat m_format;
    AdFill m_fill;
    std::weak_ptr<AdNetwork> m_network;
    double m_expiresAt;  // the network's clock
    bool m_shown = false;
    bool m_destroyed = false;
    bool m_rewardEarned = false;
    AdCallback<Reward> m_onReward;

    AdEvent<AdValue> m_paid;
    AdEvent<> m_impression;
    AdEvent<> m_clicked;
    AdEvent<> m_opened;
    AdEvent<> m_closed;
    AdEvent<AdError> m_failed;
};

}  // namespace rr
