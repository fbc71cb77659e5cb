#pragma once

namespace rr {

/// Publishes the ad SDK's and the simulated network's state for play scripts and inspection,
/// read only:
///   MobileAds.initialized, .initializeCalls, .raiseAdEventsOnMainThread,
///     .iosAppPauseOnBackground, .requestConfigurationSet, .tagForChildDirectedTreatment and
///     .tagForUnderAgeOfConsent ("Unspecified", "False", "True"), .sameAppKeyEnabled (null unset)
///   ConsentInformation.consentStatus ("Unknown", ...), .canRequestAds, .region ("eea", "other"),
///     .formOnScreen, .updateRequests
///   AdNetwork.adOnScreen (a format name, or null), .bannersOnDisplay, .impressions, and the load
///     requests of each format: .bannerLoads, .interstitialLoads, .rewardedLoads,
///     .rewardedinterstitialLoads, .appopenLoads
/// Call once at start-up; again changes nothing.
void RegisterAdSdk();

}  // namespace rr
