#pragma once
// Starts the app-analytics SDK once per run of the app. When its object is created it publishes
// itself as `Instance` (a second initializer stays but does no work), keeps its object across
// scene loads when that object is a root, and starts the SDK's dependency check. When the check
// answers (on the main thread, a few frames later) with an available SDK, it sets
// `_firebaseInitialized` and has the analytics handler switch collection on; any other answer
// writes one error line naming the status, and analytics stays off for the rest of the run.

#include "platform/analyticssdk/DependencyStatus.hpp"
#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class FireBaseInitializer : public Component {
public:
    /// The shared instance; absent once its object has been destroyed.
    static inline Ref<FireBaseInitializer> Instance;

    /// True once the dependency check has succeeded and start-up has run.
    bool _firebaseInitialized = false;

    void Awake() override;

    /// Fields (`_dependencyStatus` for inspection, `_firebaseInitialized`) and the static `Instance`.
    static void Describe(TypeBuilder<FireBaseInitializer>& t);

private:
    /// Starts the dependency check with OnDependencyStatus as its continuation.
    void OnFireBase();
    /// Start-up after a successful check.
    void InitializeFirebase();
    /// The check's continuation, on the main thread.
    void OnDependencyStatus(DependencyStatus status);

    /// The result of the last check; until one ends, the status of an SDK unavailable for no
    /// more specific reason.
    DependencyStatus _dependencyStatus = DependencyStatus::UnavailableOther;
};

}  // namespace rr
