#pragma once
// The one entry point through which every screen and ad callback logs an event to the
// app-analytics SDK, reached through `Instance` (callers skip the call while it is absent). The
// first handler created becomes the shared instance; a later one removes itself (its component
// only). It has no keep-alive of its own: the scene puts it on an object that outlives every
// scene, such as the initializer's.
//
// Events are sent only once `InitializeFirebase_Analytics` has run; before that, and for the
// whole run after a failed dependency check, they are dropped (nothing is queued).

#include <string>

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class FirebaseAnalyticsHandler : public Component {
public:
    /// The shared instance; absent once its object has been destroyed.
    static inline Ref<FirebaseAnalyticsHandler> Instance;

    /// True once InitializeFirebase_Analytics has run; events reach the SDK only while it is.
    bool isInitialized = false;

    void Awake() override;

    /// Switches collection on and sets the session defaults: the sign-up method "Google" and a
    /// 30-minute session timeout. Called by the initializer after a successful dependency check.
    void InitializeFirebase_Analytics();
    /// Writes the line "<True|False|> <eventName>" (the initializer's start-up flag, empty without
    /// an initializer) and, when initialised, sends the event without parameters.
    void LogFirebaseEvent(const std::string& eventName);
    /// When initialised, sends the event with the one string parameter parameterName =
    /// parameterValue. Writes no log line.
    void LogFirebaseEvent(const std::string& eventName, const std::string& parameterName,
                          const std::string& parameterValue);

    /// The field `isInitialized`, the operations (LogFirebaseEvent with one text) and `Instance`.
    static void Describe(TypeBuilder<FirebaseAnalyticsHandler>& t);
};

}  // namespace rr
