/*
 * Passes load requests, shows and withdrawals on to the ad network, which a loaded ad holds only
 * weakly, so an ad that outlives its run can no longer be shown.
 */
#include "platform/adsdk/FullScreenAd.hpp"

#include <utility>

#include "platform/adsdk/AdNetwork.hpp"
#include "platform/engine/base/Log.hpp"

namespace rr {

// The expiry reads m_fill, not the moved-from parameter, so m_fill must stay declared before
// m_expiresAt; made at 100 with expirySeconds 60, the ad expires at 160.
FullScreenAd::FullScreenAd(AdFormat format, AdFill fill, AdNetwork& network)
    : m_format(format),
      m_fill(std::move(fill)),
      m_network(network.weak_from_this()),
      m_expiresAt(network.Now() + m_fill.expirySeconds) {}

void FullScreenAd::RequestLoad(AdFormat format, std::string_view caller, const std::string& adUnitId,
                               std::function<void(AdNetwork&, const AdLoadResult&)> deliver) {
    // Without a current network `deliver` is dropped uncalled.
    if (AdNetwork* network = AdNetwork::Current(caller))
        network->RequestLoad(format, adUnitId, std::move(deliver));
}

bool FullScreenAd::CanShowAd() const {
    const std::shared_ptr<AdNetwork> network = m_network.lock();
    return network && !m_destroyed && !m_shown && network->Now() < m_expiresAt;
}

void FullScreenAd::Destroy() {
    // Repeated calls stop here, so Withdraw runs at most once per ad.
    if (m_destroyed) return;
    m_destroyed = true;
    m_onReward = {};
    m_paid.Clear();
    for (AdEvent<>* e : {&m_impression, &m_clicked, &m_opened, &m_closed}) e->Clear();
    m_failed.Clear();
    if (const std::shared_ptr<AdNetwork> network = m_network.lock()) network->Withdraw(*this);
}

void FullScreenAd::ShowAd(std::string_view caller, AdCallback<Reward> onReward) {
    const std::shared_ptr<AdNetwork> network = m_network.lock();
    if (!network) {
        Log::Error(std::string(caller) + ": the run this ad was loaded in has ended; nothing is shown");
        return;
    }
    if (m_destroyed) {
        Log::Error(std::string(caller) + ": the ad was destroyed; nothing is shown");
        return;
    }
    // Expiry and an earlier show are not checked here; such ads still reach Present.
    network->Present(*this, std::move(onReward));
}

}  // namespace rr
