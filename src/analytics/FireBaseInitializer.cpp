/*
 * Runs analytics start-up as a chain: Awake claims the shared instance and calls OnFireBase, whose
 * check answers later through OnDependencyStatus, and an Available status leads on to
 * InitializeFirebase. That last step finds the handler through its shared instance, so the handler
 * must have woken before the answer arrives.
 */
#include "analytics/FireBaseInitializer.hpp"

#include <string>

#include "analytics/FirebaseAnalyticsHandler.hpp"
#include "platform/analyticssdk/AppAnalytics.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"

namespace rr {

void FireBaseInitializer::Describe(TypeBuilder<FireBaseInitializer>& t) {
    t.Field("_dependencyStatus", &FireBaseInitializer::_dependencyStatus)
        .Field("_firebaseInitialized", &FireBaseInitializer::_firebaseInitialized)
        .Static("Instance", &Instance);
}

void FireBaseInitializer::Awake() {
    if (Instance) return;
    Instance = this;
    if (!GetGameObject().Parent()) Engine::Current().DontDestroyOnLoad(GetGameObject());
    OnFireBase();
}

void FireBaseInitializer::OnFireBase() {
    // The answer comes frames later; it is dropped if this initializer is gone by then.
    AppAnalytics::CheckAndFixDependencies([self = Ref<FireBaseInitializer>(this)](DependencyStatus status) {
        if (FireBaseInitializer* initializer = self.Get()) initializer->OnDependencyStatus(status);
    });
}

void FireBaseInitializer::OnDependencyStatus(DependencyStatus status) {
    _dependencyStatus = status;
    if (status == DependencyStatus::Available) {
        InitializeFirebase();
        return;
    }
    Log::Error("Could not resolve all Firebase dependencies: " + std::string(DependencyStatusName(status)));
}

void FireBaseInitializer::InitializeFirebase() {
    // Set before the handler is looked up, so the flag becomes true even when there is no handler;
    // this class does not try again if one appears later.
    _firebaseInitialized = true;
    if (FirebaseAnalyticsHandler* handler = FirebaseAnalyticsHandler::Instance.Get())
        handler->InitializeFirebase_Analytics();
}

}  // namespace rr
