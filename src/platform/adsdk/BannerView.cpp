/*
 * Runs a banner's life from creation through loads, display and impressions to its destruction.
 * Create registers the view with the current network; LoadAd asks that network for an ad, and
 * Delivered takes the answer and puts the ad on display. Delivered and Show both lead to
 * RecordImpressionWhenDisplayed, which schedules the impression and its paid event. The view holds
 * the network weakly, and its delayed callbacks hold the view weakly, so neither keeps the other
 * alive from here.
 */
#include "platform/adsdk/BannerView.hpp"

#include <utility>

#include "platform/adsdk/AdNetwork.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr {

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, AdPosition position) {
    // The view must be owned by a shared_ptr from the start, since the callbacks below use
    // weak_from_this. The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<BannerView> view(new BannerView(std::move(adUnitId), size, position));
    if (Engine::TryCurrent()) {
        if (AdNetwork* network = AdNetwork::Current("BannerView.Create")) {
            view->m_network = network->weak_from_this();
            network->AddBanner(view);
        }
    }
    return view;
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : m_adUnitId(std::move(adUnitId)), m_size(size), m_position(position) {}

void BannerView::LoadAd(const AdRequest&) {
    const std::shared_ptr<AdNetwork> network = m_network.lock();
    if (!network) {
        Log::Error("BannerView.LoadAd: " + ToString() +
                   " belongs to no running ad network; nothing is loaded");
        return;
    }
    if (m_destroyed) {
        Log::Error("BannerView.LoadAd: " + ToString() + " was destroyed; nothing is loaded");
        return;
    }
    // Numbers this request so that only the newest one counts. If load 1 is still on its way when
    // load 2 starts, the counter is 2 and the answer to load 1 is dropped, whichever arrives
    // first.
    const std::uint64_t generation = ++m_loadGeneration;
    network->RequestLoad(AdFormat::Banner, m_adUnitId,
                         [weak = weak_from_this(), generation](AdNetwork&, const AdLoadResult& result) {
                             const std::shared_ptr<BannerView> view = weak.lock();
                             if (view && !view->m_destroyed && view->m_loadGeneration == generation)
                                 view->Delivered(result);
                         });
}

void BannerView::Delivered(const AdLoadResult& result) {
    if (result.error) {
        // A failed reload takes a displayed banner off the screen. m_fill stays, so
        // GetResponseInfo still describes the last ad that did load.
        m_loaded = false;
        m_loadFailed.Raise(*result.error);
        return;
    }
    m_fill = result.fill;
    m_loaded = true;
    // A new ad appears even if the view was hidden, and it is owed an impression of its own.
    m_hidden = false;
    m_impressionRecorded = false;
    m_loadedEvent.Raise();
    RecordImpressionWhenDisplayed();
}

void BannerView::Show() {
    if (m_destroyed) {
        Log::Error("BannerView.Show: " + ToString() + " was destroyed");
        return;
    }
    m_hidden = false;
    RecordImpressionWhenDisplayed();
}

void BannerView::Hide() {
    if (m_destroyed) {
        Log::Error("BannerView.Hide: " + ToString() + " was destroyed");
        return;
    }
    m_hidden = true;
}

void BannerView::Destroy() {
    if (m_destroyed) return;
    // Set before anything else, so that IsVisible turns false and answers or impressions still
    // pending are ignored when they arrive.
    m_destroyed = true;
    m_loaded = false;
    for (AdEvent<>* e : {&m_loadedEvent, &m_impression, &m_clicked, &m_pageOpened, &m_pageClosed}) e->Clear();
    m_loadFailed.Clear();
    m_paid.Clear();
    if (const std::shared_ptr<AdNetwork> network = m_network.lock()) network->Withdraw(*this);
}

void BannerView::RecordImpressionWhenDisplayed() {
    if (!IsVisible() || m_impressionRecorded || m_impressionScheduled) return;
    const std::shared_ptr<AdNetwork> network = m_network.lock();
    if (!network) return;
    // Stops repeated Show calls from queuing a second impression for the same ad while one is
    // pending.
    m_impressionScheduled = true;
    network->Schedule(0.0, [weak = weak_from_this()] {
        const std::shared_ptr<BannerView> view = weak.lock();
        if (!view) return;
        // Cleared before the checks below: if the view was hidden in the meantime, this task
        // records nothing and a later Show can schedule a new one.
        view->m_impressionScheduled = false;
        const std::shared_ptr<AdNetwork> n = view->m_network.lock();
        if (!n || !view->IsVisible() || view->m_impressionRecorded || !view->m_fill) return;
        view->m_impressionRecorded = true;
        ++n->m_impressions;
        view->m_impression.Raise();
        view->m_paid.Raise(n->PaidValue(AdFormat::Banner, view->m_fill->value));
    });
}

std::optional<ResponseInfo> BannerView::GetResponseInfo() const {
    if (!m_fill) return std::nullopt;
    return m_fill->response;
}

std::string BannerView::ToString() const {
    return "BannerView(" + m_adUnitId + ", " + m_size.ToString() + ", " +
           std::string(AdPositionName(m_position)) + ")";
}

}  // namespace rr
