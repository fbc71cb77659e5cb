#pragma once
// The simulated ad network and consent service behind the ad SDK, for one run of the app. Game
// code reaches it only through the SDK (MobileAds, BannerView, InterstitialAd, RewardedAd,
// RewardedInterstitialAd, AppOpenAd, AppStateEventNotifier, ConsentInformation, ConsentForm);
// play scripts, tests and the autopilot use it directly to set how the network answers and to
// act as the player on the ad on screen.
//
// One exists per engine: it is made on first use and lives exactly as long as that engine, so a
// new engine (a new run) starts with fresh SDK state; the consent answers stay in the data
// directory.
//
// Timing. A request is answered after its latency of real time, on the engine's real clock (fixed
// frame times headless, so runs are deterministic); the game-time scale does not slow it. At the
// end of every frame the answers that are due are delivered:
//   - with the main-thread option on (MobileAds::SetRaiseAdEventsOnMainThread), through the
//     engine's main-thread queue, so they run at the start of the next frame; events that need no
//     time (a show, the player closing the ad, the app's state changing) are posted at once;
//   - with it off, on the network's own thread, before the frame ends, as the real network raises
//     them on a background thread where the scene must not be touched.
//
// Answers. The published test units always fill. Other ad units follow ads.json (fill rate,
// latency, value per impression, error); an empty or unknown ad unit, or a unit of another format,
// fails to load as an invalid request. Whether a load fills is drawn, in request order, from a
// generator seeded by the engine's seed. A shown full-screen ad stays on screen until the player
// closes it; each impression reports one paid event; loaded full-screen ads expire
// (AdNetworkSettings). Banners are displayed when they load and record one impression when first
// displayed; they do not refresh on their own.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsdk/AdCallback.hpp"
#include "platform/adsdk/AdError.hpp"
#include "platform/adsdk/AdEvent.hpp"
#include "platform/adsdk/AdFormat.hpp"
#include "platform/adsdk/AdLoadResult.hpp"
#include "platform/adsdk/AdNetworkSettings.hpp"
#include "platform/adsdk/AdScreen.hpp"
#include "platform/adsdk/AppStateEventNotifier.hpp"
#include "platform/adsdk/InitializationStatus.hpp"
#include "platform/adsdk/NetworkThread.hpp"
#include "platform/adsdk/RequestConfiguration.hpp"
#include "platform/engine/core/EngineServices.hpp"

namespace rr {

class BannerView;
class ConsentService;
class Engine;
class FullScreenAd;

class AdNetwork final : public EngineService, public std::enable_shared_from_this<AdNetwork> {
public:
    /// The network of the engine that exists now, made on first use. Without an engine: an error
    /// line naming `caller`, and nullptr.
    static AdNetwork* Current(std::string_view caller);
    /// Whether the caller runs on the network's own thread (events delivered with the main-thread
    /// option off).
    static bool IsNetworkThread() { return NetworkThread::IsCurrent(); }

    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    const AdNetworkSettings& Settings() const { return m_settings; }
    /// The network's clock: real seconds on the engine's clock as they passed (passedTime), not
    /// slowed when frames come seldom, as they do on an idle window.
    double Now() const;
    ConsentService& Consent() { return *m_consent; }
    const ConsentService& Consent() const { return *m_consent; }

    // --- how the network answers from now on (play scripts, tests) ------------------------------
    /// true: every later load of `format` fills, whatever its unit's fill rate or error; false:
    /// every later load fails with no fill. Empty, unknown and mismatched ad units still fail as
    /// invalid requests.
    void SetFill(AdFormat format, bool fills);
    /// Every later load of `format` fails with `error` (invalid requests stay invalid requests).
    void SetLoadError(AdFormat format, AdError error);
    /// Every later load of `format` takes `seconds` of real time.
    void SetLoadLatency(AdFormat format, double seconds);
    /// Every later impression of `format`, of ads loaded already too, pays `micros` micro-units of
    /// `currencyCode` (the precision stays the unit's).
    void SetPaidValue(AdFormat format, std::int64_t micros, std::string currencyCode);
    /// Every later start of the SDK in this run fails: its completion gets no status.
    void FailInitialization() { m_initializationFails = true; }

    // --- the player and the screen --------------------------------------------------------------
    /// The format of the full-screen ad on screen; Banner while the page of a clicked banner is
    /// open; nothing otherwise.
    std::optional<AdFormat> AdOnScreen() const;
    /// Whether the player has earned the reward of the ad on screen.
    bool RewardEarnedOnScreen() const;
    /// What the SDK shows on the screen now (see AdScreen), written into `screen`, whose banner
    /// list keeps its storage: a frame that draws the same ads allocates nothing.
    void OnScreen(AdScreen& screen) const;
    AdScreen OnScreen() const {
        AdScreen screen;
        OnScreen(screen);
        return screen;
    }
    /// Closes the full-screen ad (or the banner's page) on screen: it reports closed. False when
    /// nothing is on screen.
    bool CloseAd();
    /// The player's tap on the close control (or their back key): a rewarded ad whose reward is
    /// not earned yet asks first whether to lose it (CloseAskOnScreen), anything else closes as
    /// CloseAd. False when nothing is on screen.
    bool RequestClose();
    /// The player's answer to the ask: `closeAd` closes the ad and the reward is lost; otherwise
    /// the ad plays on and its countdown goes on from where it stood. False with no ask on screen.
    bool AnswerCloseAsk(bool closeAd);
    bool CloseAskOnScreen() const { return m_closeAsked; }
    /// The player has watched the rewarded ad on screen long enough: its reward callback runs.
    /// False when no rewarded ad is on screen or its reward was earned already.
    bool EarnReward();
    /// A person in front of the screen has watched the rewarded ad on screen to the end of its
    /// countdown: its reward is earned, as EarnReward. False while the countdown runs, with no
    /// rewarded ad on screen, or once earned. The network asks it itself at the end of every frame
    /// when a person watches (EngineSettings::personWatches); headless runs earn rewards by their
    /// own act (EarnReward).
    bool EarnRewardIfWatched();
    /// Clicks the full-screen ad on screen; with none, the banner on display made last, which
    /// reports clicked and opens its page (full-screen content opened) until CloseAd. False when
    /// there is nothing to click.
    bool ClickAd();
    /// Clicks `view` as ClickAd clicks a banner. False while a full-screen ad or a banner's page
    /// is on screen, or when `view` is not on display.
    bool ClickBanner(const BannerView& view);
    /// The banner views on display, in the order they were made (the last one drawn on top).
    std::vector<std::shared_ptr<BannerView>> BannersShown() const;
    /// The full-screen ad on screen fails (it reports failed to show with `message` and is gone);
    /// with none on screen, the next show of a full-screen ad fails with `message`.
    void FailShow(std::string message);

    // --- what the app has done in this run ------------------------------------------------------
    int LoadRequests(AdFormat format) const { return m_loadRequests[static_cast<int>(format)]; }
    int Impressions() const { return m_impressions; }
    /// Banner views loaded, not hidden and not destroyed.
    int BannersOnDisplay() const;
    int InitializeCalls() const { return m_initializeCalls; }
    /// An initialisation has completed with a status.
    bool Initialized() const { return m_initialized; }
    bool RaisesAdEventsOnMainThread() const { return m_mainThreadEvents; }
    bool IosAppPauseOnBackground() const { return m_iosPauseOnBackground; }
    /// The last request configuration the app set, if any.
    const std::optional<RequestConfiguration>& RequestConfigurationSet() const {
        return m_requestConfiguration;
    }

private:
    friend class AppStateEventNotifier;
    friend class BannerView;
    friend class ConsentService;
    friend class FullScreenAd;
    friend class MobileAds;

    struct Pending {
        double due;  // real time
        std::uint64_t order;
        std::function<void()> work;
    };
    struct LoadOverride {
        enum class Kind { None, Fill, NoFill, Error } kind = Kind::None;
        std::optional<AdError> error;
    };
    struct PaidOverride {
        std::int64_t micros;
        std::string currencyCode;
    };

    AdNetwork(Engine& engine, AdNetworkSettings settings);

    /// The frame-end work: hands the answers that are due to the main thread or the network thread.
    void OnFrameEnd() override;
    /// Runs the scheduled work that is due, in the order it is due.
    void RunDueWork();
    void OnApplicationPause(bool paused) override { OnAppPaused(paused); }
    /// Fails when the consent answer could not be stored.
    Status Keep() override;
    /// Runs `work` as an answer or event of the SDK after `delaySeconds` of real time.
    void Schedule(double delaySeconds, std::function<void()> work);
    /// Decides the answer to a load now and delivers it after the load's latency.
    void RequestLoad(AdFormat format, const std::string& adUnitId,
                     std::function<void(AdNetwork&, const AdLoadResult&)> deliver);
    AdLoadResult DecideLoad(AdFormat format, const std::string& adUnitId, double& latencySeconds);
    /// What an impression of `format` pays, given what its ad was loaded with.
    AdValue PaidValue(AdFormat format, const AdValue& ofAd) const;

    void Initialize(AdCallback<std::optional<InitializationStatus>> onComplete);
    /// Shows `ad`, or reports why it cannot be shown.
    void Present(FullScreenAd& ad, AdCallback<Reward> onReward);
    void Withdraw(const FullScreenAd& ad);
    void AddBanner(const std::shared_ptr<BannerView>& view);
    void Withdraw(const BannerView& view);
    bool ScreenTaken() const;
    void OnAppPaused(bool paused);
    /// Real seconds the player has watched the full-screen ad on screen: on the wall clock, while
    /// the app is on screen and no ask waits for an answer.
    double WatchedSeconds() const;
    void StartWatching();
    void StopWatching();

    double Draw();  // uniform in [0, 1)
    std::string NextResponseId();

    Engine& m_engine;
    AdNetworkSettings m_settings;
    std::unique_ptr<ConsentService> m_consent;
    std::mt19937_64 m_random;

    // SDK handlers may call the SDK from the network thread while the main thread waits for them.
    std::mutex m_pendingMutex;
    std::vector<Pending> m_pending;
    std::uint64_t m_nextOrder = 0;

    bool m_mainThreadEvents = false;
    bool m_iosPauseOnBackground = false;
    std::optional<RequestConfiguration> m_requestConfiguration;
    int m_initializeCalls = 0;
    bool m_initialized = false;
    bool m_initializationFails = false;

    std::array<LoadOverride, kAdFormatCount> m_loadOverrides;
    std::array<std::optional<double>, kAdFormatCount> m_latencyOverrides;
    std::array<std::optional<PaidOverride>, kAdFormatCount> m_paidOverrides;
    std::array<int, kAdFormatCount> m_loadRequests{};
    int m_impressions = 0;

    std::weak_ptr<FullScreenAd> m_onScreen;
    double m_watchedBefore = 0.0;           // seconds of the ad on screen watched up to m_watchingSince
    std::optional<double> m_watchingSince;  // while the player watches it, since when
    bool m_closeAsked = false;
    std::weak_ptr<BannerView> m_bannerPageOnScreen;
    std::optional<std::string> m_nextShowFailure;
    std::vector<std::weak_ptr<BannerView>> m_banners;
    AdEvent<AppState> m_appStateChanged;

    // Last: stopped first, before anything its work could reach goes away.
    NetworkThread m_thread;
};

}  // namespace rr
