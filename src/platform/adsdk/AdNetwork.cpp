/*
 * Simulates an ad network: it decides the outcome of loads, tracks which ad holds the screen and
 * raises the ads' events. State such as m_onScreen changes at once, while handlers run later
 * through Schedule, either on the engine's main-thread queue or in a batch on m_thread. OnFrameEnd
 * moves this along by releasing work that has come due. Ads and banners are held by weak pointers,
 * so destroying one frees the screen and silences its pending events. Load results and response
 * ids come from one seeded random stream, which makes runs repeatable.
 */
#include "platform/adsdk/AdNetwork.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>
#include <utility>

#include "platform/adsdk/BannerView.hpp"
#include "platform/adsdk/ConsentService.hpp"
#include "platform/adsdk/FullScreenAd.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr {
namespace {

// Slack for comparing due times, so that rounding in the summed clock does not hold work back for
// another frame.
constexpr double kTimeEpsilon = 1e-9;

// splitmix64: spreads the engine's seed so the network's stream differs from other users of it.
std::uint64_t MixSeed(std::uint64_t seed) {
    // Unsigned arithmetic wraps, and each step is reversible, so different seeds give different
    // results and equal seeds the same one.
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ull + 0x6164736b6e6574ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::string Invalid(const std::string& why) {
    return "Invalid request: " + why;
}

}  // namespace

AdNetwork* AdNetwork::Current(std::string_view caller) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        Log::Error(std::string(caller) + ": no engine is running; the ad SDK call is skipped");
        return nullptr;
    }
    // The network is made on the first SDK call and found again by later ones. Callers must handle
    // the null returned when no engine runs.
    if (AdNetwork* existing = engine->Services().Find<AdNetwork>()) return existing;
    // The engine owns the network, so it goes away with the engine, after every component's
    // OnDestroy has had the chance to call the SDK.
    std::shared_ptr<AdNetwork> network(
        new AdNetwork(*engine, AdNetworkSettings::Read(engine->Settings().contentDir)));
    return &engine->Services().Add(std::move(network));
}

AdNetwork::AdNetwork(Engine& engine, AdNetworkSettings settings)
    : m_engine(engine), m_settings(std::move(settings)), m_random(MixSeed(engine.Settings().seed)) {
    // An empty data directory is passed on as an empty path, not as a bare file name, which would
    // point into the working directory. No shared_ptr owns the network yet, so weak_from_this is
    // still empty while the consent service is constructed.
    const std::filesystem::path& dataDir = engine.Settings().dataDir;
    m_consent = std::make_unique<ConsentService>(
        *this, dataDir.empty() ? std::filesystem::path() : dataDir / ConsentService::kFileName,
        m_settings.consentRegion,
        engine.Settings().dataReadOnly ? ConsentService::FileAccess::ReadOnly
                                       : ConsentService::FileAccess::ReadWrite);
}

AdNetwork::~AdNetwork() = default;

double AdNetwork::Now() const {
    // The one clock behind due times, ad expiry and watched time, so values from these can be
    // compared directly.
    return m_engine.Clock().passedTime;
}

// --- delivery -------------------------------------------------------------------------------

void AdNetwork::Schedule(double delaySeconds, std::function<void()> work) {
    // Work without delay skips the pending list when events go to the main thread. Otherwise even
    // a zero delay waits for the next RunDueWork, so a handler does not run inside the call that
    // caused it.
    if (delaySeconds <= 0.0 && m_mainThreadEvents) {
        m_engine.MainThread().Post(std::move(work));
        return;
    }
    // The mutex covers m_nextOrder as well as the list, so order numbers match the order of
    // insertion.
    std::lock_guard lock(m_pendingMutex);
    m_pending.push_back({Now() + std::max(0.0, delaySeconds), m_nextOrder++, std::move(work)});
}

void AdNetwork::OnFrameEnd() {
    // Due work goes first, then the watched time is checked.
    RunDueWork();
    // A person in front of the screen earns a rewarded ad's reward by sitting through its countdown.
    if (m_engine.Settings().personWatches) EarnRewardIfWatched();
}

void AdNetwork::RunDueWork() {
    std::vector<Pending> due;
    {
        // Due work is moved out under the lock and run after its release, because handlers may
        // call Schedule, which takes the same mutex.
        std::lock_guard lock(m_pendingMutex);
        if (m_pending.empty()) return;
        const double now = Now() + kTimeEpsilon;
        // Work that is not yet due moves to the front and stays; the tail is taken. With due times
        // 1, 3 and 2 at time 2, the entry for 3 stays and the other two run.
        const auto later = std::stable_partition(m_pending.begin(), m_pending.end(),
                                                 [now](const Pending& p) { return p.due > now; });
        due.assign(std::make_move_iterator(later), std::make_move_iterator(m_pending.end()));
        m_pending.erase(later, m_pending.end());
    }
    if (due.empty()) return;
    // Entries due at the same moment run in the order they were scheduled, which keeps event
    // sequences intact.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (m_mainThreadEvents) {
        for (Pending& p : due) m_engine.MainThread().Post(std::move(p.work));
        return;
    }
    std::vector<std::function<void()>> batch;
    batch.reserve(due.size());
    for (Pending& p : due) batch.push_back(std::move(p.work));
    m_thread.RunAndWait(batch);
}

// --- loads ----------------------------------------------------------------------------------

void AdNetwork::RequestLoad(AdFormat format, const std::string& adUnitId,
                            std::function<void(AdNetwork&, const AdLoadResult&)> deliver) {
    double latency = 0.0;
    // The outcome is fixed now and just its delivery waits, so overrides set in the meantime
    // affect later requests only. If the network is gone by then, deliver is not called.
    AdLoadResult result = DecideLoad(format, adUnitId, latency);
    Schedule(latency, [weak = weak_from_this(), result = std::move(result), deliver = std::move(deliver)] {
        if (std::shared_ptr<AdNetwork> network = weak.lock()) deliver(*network, result);
    });
}

AdLoadResult AdNetwork::DecideLoad(AdFormat format, const std::string& adUnitId, double& latencySeconds) {
    const int f = static_cast<int>(format);
    ++m_loadRequests[f];
    // Both draws are taken for every request, so the n-th request of a run always sees the same.
    const double draw = Draw();
    // Drawn before the checks below, so that rejected requests use up the same amount of the
    // random stream as filled ones.
    std::string responseId = NextResponseId();
    latencySeconds = m_latencyOverrides[f].value_or(m_settings.loadSeconds);

    auto failed = [](AdError error) { return AdLoadResult{std::nullopt, std::move(error)}; };
    if (adUnitId.empty()) return failed({LoadErrorCode::InvalidRequest, Invalid("the ad unit ID is empty.")});
    const AdUnitSettings* unit = nullptr;
    bool testUnit = false;
    // Published test units are looked up first, so an entry in the settings with the same id does
    // not replace them.
    if (const auto testFormat = TestAdUnitFormat(adUnitId)) {
        unit = &m_settings.testUnits[static_cast<int>(*testFormat)];
        testUnit = true;
    } else if (const auto found = m_settings.units.find(adUnitId); found != m_settings.units.end()) {
        unit = &found->second;
    }
    if (!unit)
        return failed({LoadErrorCode::InvalidRequest,
                       Invalid("the ad unit ID \"" + adUnitId + "\" is not known to the network.")});
    if (unit->format != format)
        return failed(
            {LoadErrorCode::InvalidRequest,
             Invalid("the ad unit ID \"" + adUnitId + "\" is for " + std::string(AdFormatName(unit->format)) +
                     " ads, not " + std::string(AdFormatName(format)) + " ads.")});
    // An override from SetLoadLatency wins over the unit's latency, which wins over loadSeconds.
    // With loadSeconds 1 and a unit latency of 0.3, the request takes 0.3 seconds, or 2 if the
    // override says 2. The invalid requests above have returned already and do not use the unit's
    // value.
    if (!m_latencyOverrides[f] && unit->latencySeconds) latencySeconds = *unit->latencySeconds;

    const AdError noFill(LoadErrorCode::NoFill, "No fill: the network had no ad for this request.");
    // An override outranks the unit's own error and fill rate, but it cannot make an invalid
    // request fill, since those have returned by now.
    switch (m_loadOverrides[f].kind) {
        case LoadOverride::Kind::Fill:
            break;
        case LoadOverride::Kind::NoFill:
            return failed(noFill);
        case LoadOverride::Kind::Error:
            // SetLoadError stores the error together with this kind, so it is present here.
            return failed(*m_loadOverrides[f].error);
        case LoadOverride::Kind::None:
            if (unit->error) return failed(*unit->error);
            // Draw is below 1, so a fill rate of 1 fills each time and a rate of 0 not at all.
            // Test units skip this check, though a configured error still applies to them.
            if (!testUnit && !(draw < unit->fillRate)) return failed(noFill);
            break;
    }

    AdFill fill;
    fill.adUnitId = adUnitId;
    // A unit without an adapter is credited to the first configured one, so the adapter list must
    // not be empty.
    fill.response =
        ResponseInfo(std::move(responseId),
                     unit->adapter.empty() ? m_settings.adapters.front().first : unit->adapter, adUnitId);
    fill.value = unit->value;
    fill.reward = unit->reward;
    // Infinity keeps a banner from expiring, because no clock value reaches it.
    fill.expirySeconds = format == AdFormat::AppOpen  ? m_settings.appOpenExpirySeconds
                         : format == AdFormat::Banner ? std::numeric_limits<double>::infinity()
                                                      : m_settings.fullScreenExpirySeconds;
    return {std::move(fill), std::nullopt};
}

AdValue AdNetwork::PaidValue(AdFormat format, const AdValue& ofAd) const {
    const auto& paid = m_paidOverrides[static_cast<int>(format)];
    // The override replaces amount and currency, while the precision stays that of the ad.
    return paid ? AdValue{paid->micros, paid->currencyCode, ofAd.precision} : ofAd;
}

double AdNetwork::Draw() {
    // Of a 64-bit number this keeps the top 53 bits, which a double holds exactly, and scales them
    // into the range from 0 up to but not including 1. A value of 2^63, for example, gives 0.5.
    return static_cast<double>(m_random() >> 11) * 0x1.0p-53;
}

std::string AdNetwork::NextResponseId() {
    // Sixteen hex digits and the terminating zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(m_random()));
    return text;
}

void AdNetwork::SetFill(AdFormat format, bool fills) {
    m_loadOverrides[static_cast<int>(format)] = {
        fills ? LoadOverride::Kind::Fill : LoadOverride::Kind::NoFill, {}};
}

void AdNetwork::SetLoadError(AdFormat format, AdError error) {
    m_loadOverrides[static_cast<int>(format)] = {LoadOverride::Kind::Error, std::move(error)};
}

void AdNetwork::SetLoadLatency(AdFormat format, double seconds) {
    // A negative time becomes 0, and 0 still counts as an override, so it hides the unit's
    // latency.
    m_latencyOverrides[static_cast<int>(format)] = std::max(0.0, seconds);
}

void AdNetwork::SetPaidValue(AdFormat format, std::int64_t micros, std::string currencyCode) {
    m_paidOverrides[static_cast<int>(format)] = PaidOverride{micros, std::move(currencyCode)};
}

// --- start ----------------------------------------------------------------------------------

void AdNetwork::Initialize(AdCallback<std::optional<InitializationStatus>> onComplete) {
    ++m_initializeCalls;
    // Captured now, so changing the flag while this start is pending does not alter its result.
    const bool fails = m_initializationFails;
    // Once a start has succeeded, later calls are answered without the delay. Calls made before
    // that each wait the full time.
    Schedule(m_initialized ? 0.0 : m_settings.initializationSeconds,
             [weak = weak_from_this(), fails, onComplete = std::move(onComplete)] {
                 std::shared_ptr<AdNetwork> network = weak.lock();
                 if (!network) return;
                 if (fails) {
                     onComplete(std::nullopt);
                     return;
                 }
                 network->m_initialized = true;
                 std::map<std::string, AdapterStatus, std::less<>> adapters;
                 // If the settings name an adapter twice, emplace keeps the first status.
                 for (const auto& [name, status] : network->m_settings.adapters)
                     adapters.emplace(name, status);
                 onComplete(InitializationStatus(std::move(adapters)));
             });
}

// --- the screen -----------------------------------------------------------------------------

bool AdNetwork::ScreenTaken() const {
    return !m_onScreen.expired() || !m_bannerPageOnScreen.expired();
}

void AdNetwork::Present(FullScreenAd& ad, AdCallback<Reward> onReward) {
    std::optional<AdError> error;
    // The first matching check decides the error. A failure left by FailShow comes before all
    // others and is used up here, whatever the state of the ad.
    if (m_nextShowFailure) {
        error = AdError(ShowErrorCode::InternalError, *m_nextShowFailure);
        m_nextShowFailure.reset();
    } else if (ad.m_shown) {
        error = AdError(ShowErrorCode::AdReused, "The ad has already been shown; load a new one.");
    } else if (Now() >= ad.m_expiresAt) {
        error = AdError(ShowErrorCode::AdExpired, "The ad has expired; load a new one.");
    } else if (m_engine.IsApplicationPaused()) {
        error = AdError(ShowErrorCode::AppNotForeground, "The app is not in the foreground.");
    } else if (ScreenTaken()) {
        error = AdError(ShowErrorCode::AnotherAdShowing, "Another full-screen ad is on screen.");
    }
    const std::weak_ptr<FullScreenAd> weak = ad.weak_from_this();
    // A refused ad is not marked as shown, so it can be presented again once the cause has passed.
    if (error) {
        Schedule(0.0, [weak, e = std::move(*error)] {
            if (std::shared_ptr<FullScreenAd> a = weak.lock()) a->m_failed.Raise(e);
        });
        return;
    }
    // The ad is marked and takes the screen before its opened event runs, so a second Present in
    // between is already refused with AdReused.
    ad.m_shown = true;
    ad.m_onReward = std::move(onReward);
    m_onScreen = weak;
    // The ask and the watched time left by the previous ad must be cleared before StartWatching,
    // which does nothing while an ask is open or a stretch is already running.
    m_closeAsked = false;
    m_watchedBefore = 0.0;
    m_watchingSince.reset();
    StartWatching();
    Schedule(0.0, [weak, network = weak_from_this()] {
        std::shared_ptr<FullScreenAd> a = weak.lock();
        std::shared_ptr<AdNetwork> n = network.lock();
        if (!a || !n) return;
        a->m_opened.Raise();
        // An opened handler may destroy the ad; then no impression is counted and nothing is paid.
        // The shared pointer keeps the object itself valid until the end.
        if (a->m_destroyed) return;
        ++n->m_impressions;
        a->m_impression.Raise();
        a->m_paid.Raise(n->PaidValue(a->m_format, a->m_fill.value));
    });
}

void AdNetwork::Withdraw(const FullScreenAd& ad) {
    // Withdrawing an ad that is not on screen must leave the one that is there, and its close ask,
    // untouched.
    if (m_onScreen.lock().get() != &ad) return;
    m_onScreen.reset();
    m_closeAsked = false;
}

void AdNetwork::AddBanner(const std::shared_ptr<BannerView>& view) {
    // Expired entries are dropped here, which keeps the list from growing; the other loops merely
    // skip them.
    std::erase_if(m_banners, [](const std::weak_ptr<BannerView>& b) { return b.expired(); });
    m_banners.push_back(view);
}

void AdNetwork::Withdraw(const BannerView& view) {
    if (m_bannerPageOnScreen.lock().get() == &view) m_bannerPageOnScreen.reset();
}

int AdNetwork::BannersOnDisplay() const {
    int count = 0;
    for (const std::weak_ptr<BannerView>& b : m_banners)
        if (std::shared_ptr<BannerView> view = b.lock(); view && view->IsVisible()) ++count;
    return count;
}

std::optional<AdFormat> AdNetwork::AdOnScreen() const {
    // A full-screen ad is reported ahead of a banner's page, and the page counts as the Banner
    // format.
    if (std::shared_ptr<FullScreenAd> ad = m_onScreen.lock()) return ad->m_format;
    if (!m_bannerPageOnScreen.expired()) return AdFormat::Banner;
    return std::nullopt;
}

bool AdNetwork::RewardEarnedOnScreen() const {
    const std::shared_ptr<FullScreenAd> ad = m_onScreen.lock();
    return ad && ad->m_rewardEarned;
}

void AdNetwork::OnScreen(AdScreen& screen) const {
    // Every field set here is overwritten or reset, so a caller can pass the same object again
    // without old values showing through.
    screen.banners.clear();
    for (const std::weak_ptr<BannerView>& b : m_banners)
        if (const std::shared_ptr<BannerView> view = b.lock(); view && view->IsVisible())
            screen.banners.push_back({view->Position(), view->Size()});
    screen.fullScreen = AdOnScreen();
    // While the ask is open, its two answers replace the close control.
    screen.closeAvailable = screen.fullScreen.has_value() && !m_closeAsked;
    const std::shared_ptr<FullScreenAd> ad = m_onScreen.lock();
    screen.rewardEarned = ad && ad->m_rewardEarned;
    screen.rewardSecondsLeft.reset();
    // The countdown is given for a rewarded ad until its reward is earned: with rewardSeconds 5
    // and 2 seconds watched, 3 are left.
    if (ad && IsRewardedFormat(ad->m_format) && !ad->m_rewardEarned)
        screen.rewardSecondsLeft = std::max(0.0, m_settings.rewardSeconds - WatchedSeconds());
    screen.closeAsk = m_closeAsked && ad;
    screen.consentForm = m_consent->FormOnScreen();
}

double AdNetwork::WatchedSeconds() const {
    // Finished stretches plus the running one: 3 seconds from before and a stretch begun at 10
    // make 5.5 at time 12.5.
    return m_watchedBefore + (m_watchingSince ? Now() - *m_watchingSince : 0.0);
}

void AdNetwork::StartWatching() {
    // A stretch that is already running keeps its start, so repeated calls lose no time.
    if (!m_watchingSince && !m_closeAsked && !m_engine.IsApplicationPaused()) m_watchingSince = Now();
}

void AdNetwork::StopWatching() {
    // The total must be taken before the start is cleared, or the running stretch would be lost.
    m_watchedBefore = WatchedSeconds();
    m_watchingSince.reset();
}

bool AdNetwork::RequestClose() {
    const std::shared_ptr<FullScreenAd> ad = m_onScreen.lock();
    // Only a rewarded ad whose reward is still open asks first; everything else closes directly.
    // In the asking case, true means the request was taken, not that the ad has closed.
    if (!ad || !IsRewardedFormat(ad->m_format) || ad->m_rewardEarned) return CloseAd();
    StopWatching();
    m_closeAsked = true;
    return true;
}

bool AdNetwork::AnswerCloseAsk(bool closeAd) {
    if (!m_closeAsked || m_onScreen.expired()) return false;
    // Cleared before StartWatching, which would otherwise refuse to resume the countdown.
    m_closeAsked = false;
    if (closeAd) return CloseAd();
    StartWatching();
    return true;
}

bool AdNetwork::CloseAd() {
    m_closeAsked = false;
    if (std::shared_ptr<FullScreenAd> ad = m_onScreen.lock()) {
        // The screen is free at once, so another ad can be presented before the closed event has
        // run.
        m_onScreen.reset();
        Schedule(0.0, [weak = std::weak_ptr<FullScreenAd>(ad)] {
            if (std::shared_ptr<FullScreenAd> a = weak.lock()) a->m_closed.Raise();
        });
        return true;
    }
    if (std::shared_ptr<BannerView> view = m_bannerPageOnScreen.lock()) {
        m_bannerPageOnScreen.reset();
        Schedule(0.0, [weak = std::weak_ptr<BannerView>(view)] {
            if (std::shared_ptr<BannerView> v = weak.lock()) v->m_pageClosed.Raise();
        });
        return true;
    }
    return false;
}

bool AdNetwork::EarnReward() {
    const std::shared_ptr<FullScreenAd> ad = m_onScreen.lock();
    if (!ad || !IsRewardedFormat(ad->m_format) || ad->m_rewardEarned) return false;
    // Set now rather than in the scheduled work, so a second call before delivery cannot pay the
    // reward twice.
    ad->m_rewardEarned = true;
    m_closeAsked = false;  // closing loses nothing now
    Schedule(0.0, [weak = std::weak_ptr<FullScreenAd>(ad)] {
        const std::shared_ptr<FullScreenAd> a = weak.lock();
        if (!a) return;
        const AdCallback<Reward> onReward = a->m_onReward;  // the handler may destroy the ad
        onReward(a->m_fill.reward);
    });
    return true;
}

bool AdNetwork::EarnRewardIfWatched() {
    const std::shared_ptr<FullScreenAd> ad = m_onScreen.lock();
    if (!ad || !IsRewardedFormat(ad->m_format) || ad->m_rewardEarned) return false;
    // Time spent in the close ask or with the app paused is not in the total, so it does not bring
    // the reward closer.
    if (WatchedSeconds() < m_settings.rewardSeconds) return false;
    return EarnReward();
}

bool AdNetwork::ClickAd() {
    if (std::shared_ptr<FullScreenAd> ad = m_onScreen.lock()) {
        Schedule(0.0, [weak = std::weak_ptr<FullScreenAd>(ad)] {
            if (std::shared_ptr<FullScreenAd> a = weak.lock()) a->m_clicked.Raise();
        });
        return true;
    }
    if (!m_bannerPageOnScreen.expired()) return false;
    // Searched from the newest, so the visible banner added last takes the click: of A, B and C
    // with C hidden, it is B.
    for (auto it = m_banners.rbegin(); it != m_banners.rend(); ++it)
        if (const std::shared_ptr<BannerView> view = it->lock(); view && view->IsVisible())
            return ClickBanner(*view);
    return false;
}

bool AdNetwork::ClickBanner(const BannerView& view) {
    if (!m_onScreen.expired() || !m_bannerPageOnScreen.expired() || !view.IsVisible()) return false;
    // The view arrives as a plain reference; its entry in the list supplies the shared ownership
    // needed for the weak pointers below. A view that was not added is refused.
    const auto it = std::find_if(m_banners.begin(), m_banners.end(),
                                 [&](const std::weak_ptr<BannerView>& b) { return b.lock().get() == &view; });
    if (it == m_banners.end()) return false;
    const std::shared_ptr<BannerView> shown = it->lock();
    // The page holds the screen from here until it is closed or its banner is withdrawn or
    // destroyed, and further banner clicks are refused meanwhile.
    m_bannerPageOnScreen = shown;
    Schedule(0.0, [weak = std::weak_ptr<BannerView>(shown)] {
        const std::shared_ptr<BannerView> v = weak.lock();
        if (!v) return;
        v->m_clicked.Raise();
        v->m_pageOpened.Raise();
    });
    return true;
}

std::vector<std::shared_ptr<BannerView>> AdNetwork::BannersShown() const {
    // The returned pointers keep the banners alive for as long as the caller holds them.
    std::vector<std::shared_ptr<BannerView>> shown;
    for (const std::weak_ptr<BannerView>& b : m_banners)
        if (std::shared_ptr<BannerView> view = b.lock(); view && view->IsVisible())
            shown.push_back(std::move(view));
    return shown;
}

void AdNetwork::FailShow(std::string message) {
    // An ad on screen is taken off and told of the failure now. Without one, the message waits for
    // the next Present, and a later call replaces it.
    if (std::shared_ptr<FullScreenAd> ad = m_onScreen.lock()) {
        m_onScreen.reset();
        m_closeAsked = false;
        Schedule(0.0, [weak = std::weak_ptr<FullScreenAd>(ad),
                       error = AdError(ShowErrorCode::InternalError, std::move(message))] {
            if (std::shared_ptr<FullScreenAd> a = weak.lock()) a->m_failed.Raise(error);
        });
        return;
    }
    m_nextShowFailure = std::move(message);
}

// --- the app's state ------------------------------------------------------------------------

void AdNetwork::OnAppPaused(bool paused) {
    // A video does not play on in the background: the countdown waits for the player.
    if (paused)
        StopWatching();
    else if (!m_onScreen.expired())
        StartWatching();
    // The countdown is adjusted directly, while handlers hear of the change through Schedule. On
    // resuming, the engine must already report itself as not paused, or StartWatching does
    // nothing; an open close ask also keeps the countdown stopped.
    Schedule(0.0, [weak = weak_from_this(), state = paused ? AppState::Background : AppState::Foreground] {
        if (std::shared_ptr<AdNetwork> network = weak.lock()) network->m_appStateChanged.Raise(state);
    });
}

}  // namespace rr

namespace rr {

Status AdNetwork::Keep() {
    // The consent service's save status is the whole result; ads, overrides and pending work do
    // not count towards it.
    return m_consent->Saved();
}

}  // namespace rr
