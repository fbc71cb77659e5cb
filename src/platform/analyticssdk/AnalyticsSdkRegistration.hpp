#pragma once

namespace rr {

/// Publishes the analytics SDKs' state for play scripts and inspection, read only:
/// `AppAnalytics.collectionEnabled`, `AppAnalytics.sessionTimeoutSeconds`,
/// `AppAnalytics.signUpMethod` (null until set), `AppAnalytics.dependencyStatus` (null until a
/// check has ended) and `AdAnalytics.initialized`. Call once at start-up; again changes nothing.
void RegisterAnalyticsSdk();

}  // namespace rr
