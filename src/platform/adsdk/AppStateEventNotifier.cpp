/*
 * Passes subscriptions on to the app-state event of the current network, which holds the handlers,
 * so an id is to be used with the network that gave it.
 */
#include "platform/adsdk/AppStateEventNotifier.hpp"

#include "platform/adsdk/AdNetwork.hpp"

namespace rr {

int AppStateEventNotifier::Subscribe(AdCallback<AppState> handler) {
    AdNetwork* network = AdNetwork::Current("AppStateEventNotifier.Subscribe");
    return network ? network->m_appStateChanged.Add(std::move(handler)) : 0;
}

void AppStateEventNotifier::Unsubscribe(int id) {
    if (AdNetwork* network = AdNetwork::Current("AppStateEventNotifier.Unsubscribe"))
        network->m_appStateChanged.Remove(id);
}

}  // namespace rr
