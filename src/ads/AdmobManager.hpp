#pragma once
// The one component that talks to the ad SDK. It holds the configuration of every ad format (the
// unit tables edited in the scene and the test switch), turns it into per-format identifier and
// slot arrays, keeps ads off devices with too little memory, gathers consent through its consent
// controller, starts the ad SDK and then loads the first full-screen ads one after another. The
// game reaches it only through the ads facade.
//
// Start sequence, once before the manager's first frame: the SDK is told to deliver its events on
// the main thread; every format builds its slots; the app-open start-up window begins; the
// low-memory gate runs; consent is gathered and the SDK started. When the SDK reports its start,
// the start-up routine loads interstitial, rewarded and rewarded-interstitial slots 2 s of game
// time apart, and the first app-open ad is loaded. Banners load when first shown.
//
// Guards. Every ad operation tests, in this order, the low-memory flag, an empty unit table of its
// format and the slot index range, and on failure writes its status line and returns. A slot
// index never reaches outside an array. Every status line goes through PrintStatus.
//
// Lifetimes. The manager owns the ads and banner views in its slots. Every handler it gives the
// SDK is bound to it, so an answer or event that arrives after it is gone does nothing; reward
// callbacks are bound to whoever asked for the ad and run only while that component lives.
//
// Operations of the manager are defined by format: set-up in AdmobManager.cpp, then
// AdmobManagerBanner.cpp, ...Interstitial.cpp, ...Rewarded.cpp, ...RewardedInterstitial.cpp and
// ...AppOpen.cpp. Every format runs its slots on the shared machinery of AdSlots.hpp (guards,
// load, store, show, release, event reports); a format's file holds its settings (texts, what
// its events report) and its operations, which forward to that machinery.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdUnits.hpp"
#include "ads/GoogleMobileAdsConsentController.hpp"
#include "platform/adsdk/AppOpenAd.hpp"
#include "platform/adsdk/AppStateEventNotifier.hpp"
#include "platform/adsdk/BannerView.hpp"
#include "platform/adsdk/InitializationStatus.hpp"
#include "platform/adsdk/InterstitialAd.hpp"
#include "platform/adsdk/RewardedAd.hpp"
#include "platform/adsdk/RewardedInterstitialAd.hpp"
#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/Callback.hpp"
#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class AdmobManager : public Component {
public:
    static constexpr float kStartupLoadSpacingSeconds = 2.0f;  ///< game time between start-up loads
    static constexpr std::int32_t kMaxSecondsToShowAppOpen = 20;

    // --- configuration and state, in declaration order -----------------------------------------
    /// Use the network's test units for every slot. The facade overwrites it with its own switch
    /// when it is created, before the start sequence reads it.
    bool _TestMode = true;
    /// Turns the low-memory gate on.
    bool StopShowingAdsOnLowEndDevices = false;
    /// Minimum device memory for ads, in units of 1024 MB; megabytes once the start sequence ran.
    std::int32_t minRamSize_GB = 1;
    /// The device memory in megabytes, recorded by the start sequence.
    float deviceRam = 0.0f;
    /// The gate tripped: every ad operation logs "LowRAM" and does nothing for the rest of the run.
    bool lowRam = false;

    /// Banner slots: the view (none until first shown and after a destroy), loaded, wanted on
    /// screen, and hidden for an app-open ad to be shown again.
    std::vector<std::shared_ptr<BannerView>> _bannerViews;
    std::vector<bool> _bannerLoaded;
    std::vector<bool> _bannerShowing;
    std::vector<bool> _bannerShowingForAppOpen;
    std::vector<std::string> _BannerAdId;
    std::vector<_bannerAd> _BannerAdUnit;

    /// Interstitial slots: the loaded ad or none.
    std::vector<std::shared_ptr<InterstitialAd>> _interstitialAd;
    std::vector<std::string> InterstitialAdId;
    std::vector<_InterstitialAd> _InterstitialAdUnit;

    /// Rewarded slots: the loaded ad or none.
    std::vector<std::shared_ptr<RewardedAd>> _rewardedAd;
    std::vector<_RewardedAd> _RewardedAdUnit;

    /// Rewarded-interstitial slots: the loaded ad or none.
    std::vector<std::shared_ptr<RewardedInterstitialAd>> _rewardedIntertitialAd;
    std::vector<_RewardedInterstitalAd> _RewardedInterstitalAdUnit;

    /// The loaded app-open ad, or none.
    std::shared_ptr<AppOpenAd> _appOpenAd;
    /// False: the next foreground showing is skipped (the facade clears it after a full-screen ad).
    bool canShowAppOpen = true;
    /// Set once the start-up showing of the first loaded app-open ad has been tried.
    bool showFirstOpen = false;
    std::string _AppOpenAdId;
    /// Seconds of game time after start in which the first loaded app-open ad shows at once; 0 to 20.
    std::int32_t SecondslimitToShowAppOpen = 3;
    _appOpen _AppOpenAdUnit;

    /// This run's start of the ad SDK: absent (not asked), false (asked, pending) or true
    /// (started). Shared by every manager of the run; a new run starts absent.
    static std::optional<bool>& _isInitialized();

    // --- lifecycle -------------------------------------------------------------------------------
    /// The start sequence.
    void Start() override;
    /// Removes the app-state subscription.
    void OnDestroy() override;

    // --- banner slots ----------------------------------------------------------------------------
    /// Makes the slot's view and loads it, unless the slot has one already. Leaves the wanted flag
    /// to the caller.
    void LoadAndShow_BannerAd(std::int32_t index);
    /// Shows a loaded slot (with its analytics events); otherwise marks it wanted and loads it.
    void Show_BannerAd(std::int32_t index);
    /// Hides the slot's view, if any, and clears its wanted flag.
    void Hide_BannerAd(std::int32_t index);
    /// Frees the slot's view: the slot is empty and not wanted.
    void Destroy_BannerAd(std::int32_t index);

    // --- interstitial slots ----------------------------------------------------------------------
    /// Throws the slot's ad away and loads a new one.
    void RequestAndLoadInterstitialAd(std::int32_t index);
    /// Shows the slot's ad if it can be shown now; otherwise requests a load.
    void ShowInterstitialAd(std::int32_t index);
    /// Destroys the slot's ad; an index outside the slots is ignored without a status line.
    void DestroyInterstitialAd(std::int32_t index);

    // --- rewarded slots --------------------------------------------------------------------------
    /// Throws the slot's ad away and loads a new one.
    void RequestAndLoadRewardedAd(std::int32_t index);
    /// Shows the slot's ad; `_reward` runs when the player has earned the reward. When the slot is
    /// not ready (or the index is outside the slots) `_failed` runs at once instead.
    void ShowRewardedAd(std::int32_t index, Callback _reward, Callback _failed);
    /// Destroys the slot's ad; an index outside the slots is refused as a load request refuses it.
    void DestroyRewardedlAd(std::int32_t index);

    // --- rewarded-interstitial slots -------------------------------------------------------------
    /// Throws the slot's ad away and loads a new one; an index outside the slots does nothing.
    void RequestAndLoadRewarded_InterstitalAd(std::int32_t index);
    /// Shows the slot's ad with the reward callback; when it is not ready only a load is requested.
    void ShowRewarded_InterstitalAd(std::int32_t index, Callback _reward);
    /// As above; when the slot is not ready `_failed` runs at once, then a load is requested.
    void ShowRewarded_InterstitalAd(std::int32_t index, Callback _reward, Callback _failed);
    /// Destroys the slot's ad; an index outside the slots does nothing, as for a load request.
    void DestroyRewarded_InterstitalAd(std::int32_t index);

    // --- app-open ads ----------------------------------------------------------------------------
    /// Loads a fresh app-open ad once the privacy notice has been accepted.
    void LoadAppOpenAd();
    /// Shows the held ad if it may be shown (not suppressed, showable, unexpired); otherwise loads.
    void ShowAdIfAvailable();
    /// Destroys the held app-open ad, if any.
    void DestroyAppOpenAd();

    /// Fields, the operations with at most one int argument and the static `_isInitialized`.
    static void Describe(TypeBuilder<AdmobManager>& t);

private:
    using Clock = std::chrono::system_clock;

    // --- set-up ----------------------------------------------------------------------------------
    Routine StartSecond();
    void Start_UserConsent();
    void InitializeGoogleMobileAdsConsent();
    void OnConsentGathered(const std::optional<std::string>& error);
    void InitializeGoogleMobileAds();
    void OnInitialized(const std::optional<InitializationStatus>& status);
    Routine InitiliazeAdUnits();
    /// errorLog true wraps the text in the console's tag; either way a plain log line.
    static void PrintStatus(const std::string& _string, bool errorLog);
    /// A status line with the console's tag: how every message of the manager is written.
    static void LogStatus(const std::string& text) { PrintStatus(text, true); }
    /// The device's local clock: follows the engine's real time, so headless runs are repeatable.
    static Clock::time_point LocalNow();

    // --- per format ------------------------------------------------------------------------------
    // Each format's slots run on AdSlots (AdSlots.hpp). Its settings are a struct derived from
    // SlotFormat, defined in the format's own file.
    struct SlotFormat {
        using Host = AdmobManager;
        static Component& Owner(AdmobManager& manager) { return manager; }
        static bool LowRam(const AdmobManager& manager) { return manager.lowRam; }
        static void Status(const std::string& text) { LogStatus(text); }
        static constexpr std::string_view kReleasing{};
    };
    struct BannerFormat;
    struct InterstitialFormat;
    struct RewardedFormat;
    struct RewardedInterstitialFormat;
    struct AppOpenFormat;

    void Start_Banner();
    void HideBannersForOpenApp();
    void ShowBannersForOpenApp();
    /// The loaded and load-failed handlers of the view in slot `index`.
    void AddBannerLoadHandlers(BannerView& view, std::int32_t index);

    void Start_Interstitial();
    void Start_Rewarded();
    void Start_RewardedInterstitial();

    void Start_AppOpen();
    /// The rest of a load's completion, once the ad is stored: expiry, handlers, start-up showing.
    void OnAppOpenLoaded(AppOpenAd& ad);
    void OnAppStateChanged(AppState state);
    void RegisterEventHandlers(AppOpenAd& ad);

    // --- private data ----------------------------------------------------------------------------
    Ref<GoogleMobileAdsConsentController> _consentController;
    std::vector<std::string> RewardedAdId;
    std::vector<std::string> RewardedInterstitialAdId;
    /// How long a loaded app-open ad stays usable.
    std::chrono::seconds TIMEOUT = std::chrono::hours(4);
    /// When the loaded app-open ad stops being usable, on the device's local clock.
    Clock::time_point _expireTime{};
    /// True during the start-up window; not stored with the scene.
    bool CanShowAppopenAtStartup = true;
    /// The app-state subscription's id; 0 while there is none.
    int m_appStateSubscription = 0;
};

}  // namespace rr
