// The ad manager's set-up: the start sequence, the low-memory gate, consent, the start of the ad
// SDK, the start-up routines and the status log.

#include "ads/AdmobManager.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/adsdk/MobileAds.hpp"
#include "platform/adsdk/RequestConfiguration.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Application.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr {
namespace {

constexpr std::int64_t kMegabytesPerGigabyte = 1024;

// What belongs to one run of the app rather than to one manager. The running engine owns it, so
// it goes away with that engine and the next run, in the same process or not, starts afresh.
struct AdmobRun final : EngineService {
    // Both clocks are sampled together here, which gives LocalNow a fixed pair from which to
    // convert engine time into wall-clock time.
    explicit AdmobRun(double realTimeNow)
        : wallClockAtStart(std::chrono::system_clock::now()), realTimeAtStart(realTimeNow) {}

    std::optional<bool> isInitialized;
    std::chrono::system_clock::time_point wallClockAtStart;
    double realTimeAtStart;
};

// The engine's real time is handed over as the argument of AdmobRun's constructor. The reference
// is to state owned by the engine, so fetch it again when needed instead of storing it in a
// manager.
AdmobRun& CurrentRun() {
    Engine& engine = Engine::Current();
    return engine.Services().Get<AdmobRun>(engine.Clock().realTime);
}

// Registers a field that inspection reads and that setting refuses with an error line.
template <class V>
void ReadOnlyField(TypeBuilder<AdmobManager>& t, const std::string& name, V (*get)(const AdmobManager&)) {
    // The name is captured by value because the setter outlives this call, while the string passed
    // in is usually a temporary. A refused write only logs; the field keeps its value.
    t.Property<V>(name, get, [name](AdmobManager&, const V&) {
        Log::Error("AdmobManager." + name +
                   " is kept by the manager and cannot be set; the value is ignored");
    });
}

}  // namespace

std::optional<bool>& AdmobManager::_isInitialized() {
    return CurrentRun().isInitialized;
}

// Adds the engine time elapsed since the anchor to the wall clock read at the anchor: 90 seconds
// later the result is the start plus 90 seconds. The system clock is not read again, so changing
// the device's clock during the run does not move the result.
AdmobManager::Clock::time_point AdmobManager::LocalNow() {
    const AdmobRun& run = CurrentRun();
    const double elapsed = Engine::Current().Clock().realTime - run.realTimeAtStart;
    return run.wallClockAtStart +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(elapsed));
}

void AdmobManager::Start() {
    MobileAds::SetIosAppPauseOnBackground(true);
    MobileAds::SetRaiseAdEventsOnMainThread(true);
    // The slots are built before the memory gate is decided, so the arrays exist even when the
    // gate then keeps ads off.
    Start_Banner();
    Start_Interstitial();
    Start_Rewarded();
    Start_RewardedInterstitial();
    Start_AppOpen();
    // The start-up window is counted from here, not from the SDK's start, so time spent on consent
    // and initialization uses it up.
    StartCoroutine(StartSecond());

    // The low-memory gate. The product is kept in the field, so it reads in megabytes from now on.
    const std::int64_t minimumMegabytes = std::int64_t{minRamSize_GB} * kMegabytesPerGigabyte;
    const std::int64_t kept = std::clamp<std::int64_t>(
        minimumMegabytes, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    if (kept != minimumMegabytes)
        Log::Error("AdmobManager: minRamSize_GB " + std::to_string(minRamSize_GB) +
                   " is too large for megabytes; the minimum is taken as " + std::to_string(kept) + " MB");
    minRamSize_GB = static_cast<std::int32_t>(kept);
    deviceRam = static_cast<float>(Application::SystemMemorySize());
    // With a minimum of 4 the field now holds 4096, so a device reporting 3800 fails and one
    // reporting 4096 passes. With the switch off the memory is still recorded but does not count.
    if (!StopShowingAdsOnLowEndDevices || deviceRam >= static_cast<float>(minRamSize_GB)) {
        Start_UserConsent();
        return;
    }
    // On this path neither consent gathering nor the SDK start is requested, so the start-up loads
    // that follow from OnInitialized do not begin either.
    lowRam = true;
}

void AdmobManager::OnDestroy() {
    // An id of 0 means that the SDK never reported a successful start to this manager, or that the
    // subscription has already been removed.
    if (m_appStateSubscription == 0) return;
    AppStateEventNotifier::Unsubscribe(m_appStateSubscription);
    m_appStateSubscription = 0;
}

Routine AdmobManager::StartSecond() {
    // The limit is read once, when the wait begins; changing the field afterwards does not move
    // the end of the window.
    co_await WaitForSeconds{static_cast<float>(SecondslimitToShowAppOpen)};
    CanShowAppopenAtStartup = false;
}

void AdmobManager::Start_UserConsent() {
    const GoogleMobileAdsConsentController* consent = _consentController.Get();
    if (!consent) {
        Log::Error(
            "AdmobManager: _consentController is not set or its object is gone; consent is not gathered "
            "and the ad SDK is not started");
        return;
    }
    // When the controller already allows requests, the SDK starts without waiting for the consent
    // answer. Consent is gathered all the same, and the later call from OnConsentGathered then
    // finds the start state set and returns.
    if (consent->CanRequestAds()) InitializeGoogleMobileAds();
    InitializeGoogleMobileAdsConsent();
}

void AdmobManager::InitializeGoogleMobileAdsConsent() {
    LogStatus("Google Mobile Ads gathering consent.");
    GoogleMobileAdsConsentController* consent = _consentController.Get();
    if (!consent) return;  // Start_UserConsent has said so
    consent->GatherConsent(GoogleMobileAdsConsentController::ConsentCallback::Bind(
        *this, [this](const std::optional<std::string>& error) { OnConsentGathered(error); }));
}

void AdmobManager::OnConsentGathered(const std::optional<std::string>& error) {
    if (error)
        LogStatus("Failed to gather consent with error: " + *error);
    else
        LogStatus("Google Mobile Ads consent updated.");
    // The outcome decides only whether a request configuration is set.
    InitializeGoogleMobileAds();
}

void AdmobManager::InitializeGoogleMobileAds() {
    std::optional<bool>& initialized = _isInitialized();
    // This tests whether a state is present, not whether it is true: a pending start holds false
    // and must also stop a second request. The state belongs to the run, so a call from another
    // manager stops here as well.
    if (initialized.has_value()) return;
    // Marked before the SDK is asked, so that a call arriving while the answer is pending does not
    // start it twice.
    initialized = false;
    const GoogleMobileAdsConsentController* consent = _consentController.Get();
    // The configuration is set ahead of Initialize, and so ahead of the loads that OnInitialized
    // begins. Test mode leaves it out whatever the consent state.
    if (!_TestMode && consent && consent->CanRequestAds()) {
        RequestConfiguration configuration;
        configuration.tagForChildDirectedTreatment = RequestTag::False;
        configuration.tagForUnderAgeOfConsent = RequestTag::False;
        configuration.sameAppKeyEnabled = true;
        MobileAds::SetRequestConfiguration(configuration);
    }
    LogStatus("Google Mobile Ads Initializing.");
    MobileAds::Initialize(MobileAds::InitializationCallback::Bind(
        *this, [this](const std::optional<InitializationStatus>& status) { OnInitialized(status); }));
}

void AdmobManager::OnInitialized(const std::optional<InitializationStatus>& status) {
    if (!status) {
        LogStatus("Google Mobile Ads initialization failed.");
        // Goes back to absent rather than false, so that a later call can ask again. For example,
        // if an early start fails before the consent answer arrives, OnConsentGathered makes a
        // second attempt; a value left at false would block it.
        _isInitialized().reset();
        return;
    }
    LogStatus("Google Mobile Ads initialization complete.");
    _isInitialized() = true;
    StartCoroutine(InitiliazeAdUnits());
    // Drops an earlier subscription first, so that one change of app state is not handled twice
    // and no id is lost by being overwritten.
    if (m_appStateSubscription != 0) AppStateEventNotifier::Unsubscribe(m_appStateSubscription);
    m_appStateSubscription = AppStateEventNotifier::Subscribe(
        AdCallback<AppState>::Bind(*this, [this](const AppState& state) { OnAppStateChanged(state); }));
    // The app-open load is requested directly and does not wait for the spaced routine above to
    // finish.
    LoadAppOpenAd();
}

// Spaces the loads by time and does not wait for their results. The wait after each slot and the
// one between formats add up: with two interstitial units and one rewarded unit, requests go out
// at 0, 2 and 6 seconds, and the first rewarded-interstitial at 10. An empty table contributes
// only the wait between formats.
Routine AdmobManager::InitiliazeAdUnits() {
    // The size is read again after each wait, so a table that shrinks meanwhile ends the loop
    // early.
    for (std::size_t i = 0; i < _InterstitialAdUnit.size(); ++i) {
        RequestAndLoadInterstitialAd(static_cast<std::int32_t>(i));
        co_await WaitForSeconds{kStartupLoadSpacingSeconds};
    }
    co_await WaitForSeconds{kStartupLoadSpacingSeconds};
    for (std::size_t i = 0; i < _RewardedAdUnit.size(); ++i) {
        RequestAndLoadRewardedAd(static_cast<std::int32_t>(i));
        co_await WaitForSeconds{kStartupLoadSpacingSeconds};
    }
    co_await WaitForSeconds{kStartupLoadSpacingSeconds};
    for (std::size_t i = 0; i < _RewardedInterstitalAdUnit.size(); ++i) {
        RequestAndLoadRewarded_InterstitalAd(static_cast<std::int32_t>(i));
        co_await WaitForSeconds{kStartupLoadSpacingSeconds};
    }
    co_await NextFrame{};
}

void AdmobManager::PrintStatus(const std::string& _string, bool errorLog) {
    if (!errorLog) {
        Log::Info(_string);
        return;
    }
    Log::Info("<color=yellow>#ADs# </color> " + _string + "<color=yellow> #ADs#</color>");
}

// Registers members in three ways: plain fields that can be written, one property that limits what
// it is given, and read-only fields whose setter refuses. State that the manager must keep
// consistent belongs in the last group.
void AdmobManager::Describe(TypeBuilder<AdmobManager>& t) {
    using M = AdmobManager;
    t.Field("_TestMode", &M::_TestMode)
        .Field("StopShowingAdsOnLowEndDevices", &M::StopShowingAdsOnLowEndDevices)
        .Field("minRamSize_GB", &M::minRamSize_GB)
        .Field("deviceRam", &M::deviceRam)
        .Field("lowRam", &M::lowRam)
        .Field("_consentController", &M::_consentController)
        .Field("_BannerAdUnit", &M::_BannerAdUnit)
        .Field("_InterstitialAdUnit", &M::_InterstitialAdUnit)
        .Field("_RewardedAdUnit", &M::_RewardedAdUnit)
        .Field("_RewardedInterstitalAdUnit", &M::_RewardedInterstitalAdUnit)
        .Field("canShowAppOpen", &M::canShowAppOpen)
        .Field("showFirstOpen", &M::showFirstOpen)
        .Property<std::int32_t>(
            "SecondslimitToShowAppOpen", [](const M& m) { return m.SecondslimitToShowAppOpen; },
            [](M& m, std::int32_t seconds) {
                // An outside value is corrected, not refused: 45 becomes 20 and -3 becomes 0, each
                // with an error line. The message spells out the limit, so it has to change
                // together with kMaxSecondsToShowAppOpen.
                const std::int32_t limited = std::clamp(seconds, 0, kMaxSecondsToShowAppOpen);
                if (limited != seconds)
                    Log::Error("AdmobManager.SecondslimitToShowAppOpen " + std::to_string(seconds) +
                               " is outside 0 to 20; " + std::to_string(limited) + " is used");
                m.SecondslimitToShowAppOpen = limited;
            })
        .Field("_AppOpenAdUnit", &M::_AppOpenAdUnit);

    // The slot and identifier arrays are built by the start sequence and sized to the unit tables;
    // a scene or script can read them but never replace them.
    ReadOnlyField<std::vector<std::shared_ptr<BannerView>>>(t, "_bannerViews",
                                                            [](const M& m) { return m._bannerViews; });
    ReadOnlyField<std::vector<bool>>(t, "_bannerLoaded", [](const M& m) { return m._bannerLoaded; });
    ReadOnlyField<std::vector<bool>>(t, "_bannerShowing", [](const M& m) { return m._bannerShowing; });
    ReadOnlyField<std::vector<bool>>(t, "_bannerShowingForAppOpen",
                                     [](const M& m) { return m._bannerShowingForAppOpen; });
    ReadOnlyField<std::vector<std::string>>(t, "_BannerAdId", [](const M& m) { return m._BannerAdId; });
    ReadOnlyField<std::vector<std::shared_ptr<InterstitialAd>>>(t, "_interstitialAd",
                                                                [](const M& m) { return m._interstitialAd; });
    ReadOnlyField<std::vector<std::string>>(t, "InterstitialAdId",
                                            [](const M& m) { return m.InterstitialAdId; });
    ReadOnlyField<std::vector<std::shared_ptr<RewardedAd>>>(t, "_rewardedAd",
                                                            [](const M& m) { return m._rewardedAd; });
    // RewardedAdId is private; the getter can reach it because the lambda is written inside a
    // member function, which the free helper ReadOnlyField is not.
    ReadOnlyField<std::vector<std::string>>(t, "RewardedAdId", [](const M& m) { return m.RewardedAdId; });
    ReadOnlyField<std::vector<std::shared_ptr<RewardedInterstitialAd>>>(
        t, "_rewardedIntertitialAd", [](const M& m) { return m._rewardedIntertitialAd; });
    ReadOnlyField<std::vector<std::string>>(t, "RewardedInterstitialAdId",
                                            [](const M& m) { return m.RewardedInterstitialAdId; });
    ReadOnlyField<std::shared_ptr<AppOpenAd>>(t, "_appOpenAd", [](const M& m) { return m._appOpenAd; });
    ReadOnlyField<std::string>(t, "_AppOpenAdId", [](const M& m) { return m._AppOpenAdId; });
    ReadOnlyField<bool>(t, "CanShowAppopenAtStartup", [](const M& m) { return m.CanShowAppopenAtStartup; });

    // The methods that show rewarded and rewarded-interstitial ads are not listed, since they take
    // callbacks and these operations take at most one integer.
    t.Op("LoadAndShow_BannerAd", &M::LoadAndShow_BannerAd)
        .Op("Show_BannerAd", &M::Show_BannerAd)
        .Op("Hide_BannerAd", &M::Hide_BannerAd)
        .Op("Destroy_BannerAd", &M::Destroy_BannerAd)
        .Op("RequestAndLoadInterstitialAd", &M::RequestAndLoadInterstitialAd)
        .Op("ShowInterstitialAd", &M::ShowInterstitialAd)
        .Op("DestroyInterstitialAd", &M::DestroyInterstitialAd)
        .Op("RequestAndLoadRewardedAd", &M::RequestAndLoadRewardedAd)
        .Op("DestroyRewardedlAd", &M::DestroyRewardedlAd)
        .Op("RequestAndLoadRewarded_InterstitalAd", &M::RequestAndLoadRewarded_InterstitalAd)
        .Op("DestroyRewarded_InterstitalAd", &M::DestroyRewarded_InterstitalAd)
        .Op("LoadAppOpenAd", &M::LoadAppOpenAd)
        .Op("ShowAdIfAvailable", &M::ShowAdIfAvailable)
        .Op("DestroyAppOpenAd", &M::DestroyAppOpenAd);

    AddStaticField(
        "AdmobManager",
        StaticFieldInfo{"_isInitialized",
                        [] {
                            // The state is looked up at each read, so it follows the current run.
                            // An absent state reads as an empty value, which keeps "not asked"
                            // distinct from false, "asked and pending".
                            const std::optional<bool>& initialized = _isInitialized();
                            return initialized ? FieldValue{*initialized} : FieldValue{};
                        },
                        [](const Json&, const ReadContext&) -> ReadResult {
                            // Unlike the read-only fields above, which log and carry on, a write
                            // here returns an error to whoever attempted it.
                            return JsonError{"", "the ad SDK's start state is kept by the manager"};
                        }});
}

}  // namespace rr
