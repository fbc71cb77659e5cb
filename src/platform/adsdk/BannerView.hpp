#pragma once
// A banner ad view: made with an ad unit, a size and a position, loaded, shown, hidden and
// destroyed by the app. A view is displayed when a load completes, whatever Show or Hide said
// before; after that Show and Hide display and hide it without a new load. A displayed view
// records one impression per loaded ad, and each impression reports a paid event. Clicking a
// displayed banner opens its page (full-screen content opened) until the player closes it.
//
// Events, raised as the SDK delivers them (AdNetwork): loaded, load failed (error), paid (value),
// impression recorded, clicked, full-screen content opened, full-screen content closed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/adsdk/AdError.hpp"
#include "platform/adsdk/AdEvent.hpp"
#include "platform/adsdk/AdLoadResult.hpp"
#include "platform/adsdk/AdPosition.hpp"
#include "platform/adsdk/AdRequest.hpp"
#include "platform/adsdk/AdSize.hpp"
#include "platform/adsdk/AdValue.hpp"
#include "platform/adsdk/ResponseInfo.hpp"

namespace rr {

class AdNetwork;

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    /// A view for `adUnitId`, not loaded and not displayed. Made without an engine it can do
    /// nothing (each call writes an error line).
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);

    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    /// Loads an ad into the view; a later load replaces an earlier one still on its way.
    void LoadAd(const AdRequest& request);
    /// Displays the loaded ad; before a load completes it changes nothing.
    void Show();
    void Hide();
    /// Frees the view: it is hidden, raises no more events and can no longer load.
    void Destroy();

    /// Loaded, not hidden and not destroyed.
    bool IsVisible() const { return !m_destroyed && m_loaded && !m_hidden; }
    bool IsLoaded() const { return m_loaded; }
    bool IsDestroyed() const { return m_destroyed; }
    const std::string& AdUnitId() const { return m_adUnitId; }
    AdSize Size() const { return m_size; }
    AdPosition Position() const { return m_position; }
    /// The response of the ad loaded last, if one has loaded.
    std::optional<ResponseInfo> GetResponseInfo() const;
    /// "BannerView(ca-app-pub-.../6300978111, 320x50, Top)": names the view in messages.
    std::string ToString() const;

    AdEvent<>& OnBannerAdLoaded() { return m_loadedEvent; }
    AdEvent<AdError>& OnBannerAdLoadFailed() { return m_loadFailed; }
    AdEvent<AdValue>& OnAdPaid() { return m_paid; }
    AdEvent<>& OnAdImpressionRecorded() { return m_impression; }
    AdEvent<>& OnAdClicked() { return m_clicked; }
    AdEvent<>& OnAdFullScreenContentOpened() { return m_pageOpened; }
    AdEvent<>& OnAdFullScreenContentClosed() { return m_pageClosed; }

private:
    friend class AdNetwork;

    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    void Delivered(const AdLoadResult& result);
    /// Schedules the impression of a displayed ad that has none yet.
    void RecordImpressionWhenDisplayed();

    std::string m_adUnitId;
    AdSize m_size;
    AdPosition m_position;
    std::weak_ptr<AdNetwork> m_network;
    std::optional<AdFill> m_fill;  // the ad loaded last
    std::uint64_t m_loadGeneration = 0;
    bool m_loaded = false;
    bool m_hidden = false;
    bool m_destroyed = false;
    bool m_impressionRecorded = false;
    bool m_impressionScheduled = false;

    AdEvent<> m_loadedEvent;
    AdEvent<AdError> m_loadFailed;
    AdEvent<AdValue> m_paid;
    AdEvent<> m_impression;
    AdEvent<> m_clicked;
    AdEvent<> m_pageOpened;
    AdEvent<> m_pageClosed;
};

}  // namespace rr
