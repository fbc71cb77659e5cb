/*
 * Forwards the SDK's start and global settings to the current AdNetwork, which holds all the
 * state. Each call looks the network up afresh, passing its own name, and keeps no pointer to it
 * afterwards.
 */
#include "platform/adsdk/MobileAds.hpp"

#include <utility>

#include "platform/adsdk/AdNetwork.hpp"

namespace rr {

void MobileAds::Initialize(InitializationCallback onComplete) {
    if (AdNetwork* network = AdNetwork::Current("MobileAds.Initialize"))
        network->Initialize(std::move(onComplete));
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    // Replaces the whole configuration: to change one field, get the current one, edit it and set
    // it back.
    if (AdNetwork* network = AdNetwork::Current("MobileAds.SetRequestConfiguration"))
        network->m_requestConfiguration = configuration;
}

RequestConfiguration MobileAds::GetRequestConfiguration() {
    const AdNetwork* network = AdNetwork::Current("MobileAds.GetRequestConfiguration");
    // A missing network also gives the default configuration, so the result alone does not tell
    // the two cases apart.
    return network && network->m_requestConfiguration ? *network->m_requestConfiguration
                                                      : RequestConfiguration{};
}

void MobileAds::SetIosAppPauseOnBackground(bool pause) {
    if (AdNetwork* network = AdNetwork::Current("MobileAds.SetIosAppPauseOnBackground"))
        network->m_iosPauseOnBackground = pause;
}

void MobileAds::SetRaiseAdEventsOnMainThread(bool onMainThread) {
    if (AdNetwork* network = AdNetwork::Current("MobileAds.SetRaiseAdEventsOnMainThread"))
        network->m_mainThreadEvents = onMainThread;
}

bool MobileAds::RaisesAdEventsOnMainThread() {
    const AdNetwork* network = AdNetwork::Current("MobileAds.RaisesAdEventsOnMainThread");
    // False without a network, too.
    return network && network->m_mainThreadEvents;
}

}  // namespace rr
