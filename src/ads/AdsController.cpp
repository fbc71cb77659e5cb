/*
 * Turns requests for banners, interstitials and rewarded ads into calls on the ad manager,
 * choosing the call from that manager's own slot tables. A full-screen request either goes
 * straight to the show step or first runs a countdown coroutine, which opens a panel, waits,
 * closes the panel and then looks for an ad. Both countdowns share the panel helpers, and these
 * also set the global game-time scale. The manager is looked up afresh by each operation and after
 * each wait, because its reference can become empty.
 */
#include "ads/AdsController.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "ads/AdSlots.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Application.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/PlayerPrefs.hpp"
#include "platform/engine/core/Time.hpp"
#include "state/PreferenceKeys.hpp"

namespace rr {

namespace {

/// Banner slots of the named positions.
constexpr int kTopBanner = 0;
constexpr int kTopLeftBanner = 1;
constexpr int kMrectBottomLeftBanner = 2;
/// The slot of every full-screen shortcut.
constexpr int kFullScreenSlot = 0;
/// How the loading shortcuts run a countdown: to its end, with the backdrop, game time frozen.
constexpr AdsController::CountdownOptions kShortcutCountdown{
    .showWhenLoaded = false, .showbackGround = true, .pauseTimeScale = true};
/// Real seconds between two steps of a countdown.
constexpr float kCountdownStepSeconds = 1.0f;

// The sign is tested before the cast, so a negative index never reaches the unsigned comparison.
// For an array of 3, index 2 passes while -1 and 3 fail; an empty array accepts no index.
template <class T>
bool InRange(const std::vector<T>& array, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < array.size();
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// --- the loading panel in scene files --------------------------------------------------------

/// {"Canvas": id, "_Timer_Panel": id, "_BackGround": id, "_CountdownTime": 5,
///  "_CountdownDisplay": id of an object with a TextField}; every key optional. Read back as the
/// array of the five values in that order.
template <>
struct FieldCodec<AdsController::_loadingAdStuff> {
    // Parses into a local record and moves it to `out` only after the last key has succeeded, so a
    // failed read leaves `out` as it was. Absent keys keep the defaults of the struct, for example
    // 5 for _CountdownTime, while an unknown key is an error, which catches misspelled names.
    static ReadResult Read(const Json& j, AdsController::_loadingAdStuff& out, const ReadContext& ctx) {
        if (!j.is_object()) return Expected("a loading-panel record (an object)", j);
        AdsController::_loadingAdStuff record;
        for (const auto& [key, value] : j.items()) {
            ReadResult err;
            if (key == "Canvas")
                err = FieldCodec<Ref<GameObject>>::Read(value, record.Canvas, ctx);
            else if (key == "_Timer_Panel")
                err = FieldCodec<Ref<GameObject>>::Read(value, record._Timer_Panel, ctx);
            else if (key == "_BackGround")
                err = FieldCodec<Ref<GameObject>>::Read(value, record._BackGround, ctx);
            else if (key == "_CountdownTime")
                err = FieldCodec<int>::Read(value, record._CountdownTime, ctx);
            else if (key == "_CountdownDisplay")
                err = FieldCodec<Ref<TextField>>::Read(value, record._CountdownDisplay, ctx);
            else
                err = JsonError{"", "unknown key \"" + key + "\" in a loading-panel record"};
            if (err) {
                // Each level puts its own key in front of the path from below: a failure with an
                // empty path at _CountdownTime leaves here as "._CountdownTime".
                err->path = "." + key + err->path;
                return err;
            }
        }
        out = std::move(record);
        return {};
    }
    static FieldValue ToValue(const AdsController::_loadingAdStuff& v) {
        return {FieldValue::Array{FieldCodec<Ref<GameObject>>::ToValue(v.Canvas),
                                  FieldCodec<Ref<GameObject>>::ToValue(v._Timer_Panel),
                                  FieldCodec<Ref<GameObject>>::ToValue(v._BackGround),
                                  FieldCodec<int>::ToValue(v._CountdownTime),
                                  FieldCodec<Ref<TextField>>::ToValue(v._CountdownDisplay)}};
    }
};

// --- lifecycle -----------------------------------------------------------------------------------

void AdsController::Awake() {
    // The first facade to wake wins. A later one, for example from loading its scene again,
    // destroys its own object, yet the code after this block still runs for it and passes its
    // TestMode to the manager it references.
    if (!Instance) {
        Instance = this;
        Engine::Current().DontDestroyOnLoad(GetGameObject());
    } else {
        Engine::Current().Destroy(GetGameObject());
    }
    if (AdmobManager* manager = _admobManager.Get())
        manager->_TestMode = TestMode;
    else
        Log::Error("AdsController on " + GetGameObject().Name() +
                   ": _admobManager is not set; every ad request of this facade is skipped");
    // Without a stored key the field keeps the value it already has. With one, only 1 means
    // removed: a stored 0 or 2 sets the field to false.
    if (PlayerPrefs::HasKey(prefs::kAdsRemoved)) _adsRemoved = PlayerPrefs::GetInt(prefs::kAdsRemoved) == 1;
}

void AdsController::Start() {
    SetShown(_LoadingAdStuff.Canvas, false);
    SetShown(_LoadingAdStuff._Timer_Panel, false);
    Application::SetScreenNeverSleep(true);
}

void AdsController::OnApplicationQuit() {
    Application::SetScreenNeverSleep(false);
}

// --- banners -----------------------------------------------------------------------------------

void AdsController::ShowBanner_Top() {
    ShowBanner_Admob(kTopBanner);
}
void AdsController::HideBanner_Top() {
    HideBanner_Admob(kTopBanner);
}
void AdsController::ShowBanner_TopLeft() {
    ShowBanner_Admob(kTopLeftBanner);
}
void AdsController::HideBanner_TopLeft() {
    HideBanner_Admob(kTopLeftBanner);
}
void AdsController::ShowBanner_MrectBottomLeft() {
    ShowBanner_Admob(kMrectBottomLeftBanner);
}
void AdsController::HideBanner_MrectBottomLeft() {
    HideBanner_Admob(kMrectBottomLeftBanner);
}

void AdsController::ShowBanner_Admob(int index) {
    AdmobManager* manager = _admobManager.Get();
    // Removed ads stop the request before a slot is touched, so nothing is loaded either. An index
    // outside the table is not rejected here, unlike in the hide and destroy calls; it travels on
    // to the manager.
    if (!manager || manager->_BannerAdUnit.empty() || _adsRemoved) return;
    const bool hasFlags = InRange(manager->_bannerLoaded, index) && InRange(manager->_bannerShowing, index);
    // A negative index wraps to a huge value here, but `slot` is used only where hasFlags has
    // already proved the range.
    const auto slot = static_cast<std::size_t>(index);
    // Only a banner that is loaded and not yet showing takes the short way. One that is still
    // loading, or is already marked as showing, goes on to LoadAndShow_BannerAd.
    if (InRange(manager->_BannerAdUnit, index) && hasFlags && manager->_bannerLoaded[slot] &&
        !manager->_bannerShowing[slot]) {
        manager->Show_BannerAd(index);
        return;
    }
    // Marked as wanted, a banner that is still loading is shown as soon as it has loaded. A slot
    // without flags is not marked; the manager's guard reports it.
    if (hasFlags) manager->_bannerShowing[slot] = true;
    manager->LoadAndShow_BannerAd(index);
}

void AdsController::HideBanner_Admob(int index) {
    AdmobManager* manager = _admobManager.Get();
    if (!manager || manager->_BannerAdUnit.empty() || _adsRemoved || !InRange(manager->_BannerAdUnit, index))
        return;
    manager->Hide_BannerAd(index);
}

void AdsController::DestroyBanner_Admob(int index) {
    AdmobManager* manager = _admobManager.Get();
    if (!manager || manager->_BannerAdUnit.empty() || _adsRemoved || !InRange(manager->_BannerAdUnit, index))
        return;
    manager->Destroy_BannerAd(index);
}

void AdsController::HideAllBanners() {
    const AdmobManager* manager = _admobManager.Get();
    if (!manager) return;
    const auto count = static_cast<int>(manager->_BannerAdUnit.size());
    for (int i = 0; i < count; ++i) HideBanner_Admob(i);
}

// --- interstitials -----------------------------------------------------------------------------

void AdsController::ShowInterstitialAd_Admob() {
    ShowInterstitial(kFullScreenSlot);
}

void AdsController::ShowInterstitialAd_Loading_Admob() {
    ShowInterstitial_Loading(kFullScreenSlot, kShortcutCountdown);
}

void AdsController::ShowInterstitial(int index) {
    AdmobManager* manager = _admobManager.Get();
    if (!manager || manager->_InterstitialAdUnit.empty() || _adsRemoved) return;
    if (ReadyAd(manager->_interstitialAd, index)) {
        manager->ShowInterstitialAd(index);
        manager->canShowAppOpen = false;
        return;
    }
    // Only a load is started: the request itself is not remembered, so showing the ad takes a
    // later call.
    manager->RequestAndLoadInterstitialAd(index);
}

void AdsController::ShowInterstitial_Loading(int index, const CountdownOptions& options) {
    ShowInterstitial_Loading(index, options.showWhenLoaded, options.showbackGround, options.pauseTimeScale);
}

void AdsController::ShowInterstitial_Loading(int index, bool showWhenLoaded, bool showbackGround,
                                             bool pauseTimeScale) {
    const AdmobManager* manager = _admobManager.Get();
    // Checked before the routine starts, so a refused request neither opens the panel nor touches
    // the game-time scale.
    if (!manager || manager->_InterstitialAdUnit.empty() || _adsRemoved) return;
    StartCoroutine(Countdown(index, showWhenLoaded, showbackGround, pauseTimeScale));
}

// The parameters are taken by value because the routine outlives the call that starts it. With
// _CountdownTime 3 the display reads 3, 2 and 1 for a second each, then 0 from
// CloseCountdownPanel. A setting below 1 skips the loop, so the panel opens and closes without a
// wait.
Routine AdsController::Countdown(int index, bool showWhenLoaded, bool showbackGround, bool pauseTimeScale) {
    OpenCountdownPanel(showbackGround, pauseTimeScale);
    float currentTime = static_cast<float>(_LoadingAdStuff._CountdownTime);
    if (_LoadingAdStuff._CountdownTime >= 1) {
        for (;;) {
            ShowCountdownSeconds(currentTime);
            // Real time is needed here: with game time frozen at scale 0, a wait on scaled time
            // would never finish.
            co_await WaitForSecondsRealtime{kCountdownStepSeconds};
            // Fetched again after each wait, since the manager may have been destroyed while the
            // routine was suspended.
            const AdmobManager* manager = _admobManager.Get();
            // An early end is possible only after a full step, so even with an ad already held the
            // panel stays up for one second.
            if (showWhenLoaded && manager && HeldAd(manager->_interstitialAd, index)) {
                currentTime = 0.0f;
                break;
            }
            currentTime -= 1.0f;
            if (!(currentTime > 0.0f)) break;
        }
    }
    CloseCountdownPanel();
    AdmobManager* manager = _admobManager.Get();
    // HeldAd can end the wait, but ReadyAd decides the show, so an early end does not by itself
    // guarantee an ad. With nothing ready the canvas is hidden, and no load is requested here,
    // unlike in ShowInterstitial.
    if (manager && ReadyAd(manager->_interstitialAd, index)) {
        manager->ShowInterstitialAd(index);
        manager->canShowAppOpen = false;  // the loading panel stays up behind the ad
    } else {
        SetShown(_LoadingAdStuff.Canvas, false);
    }
}

// --- rewarded ----------------------------------------------------------------------------------

void AdsController::ShowRewardedAd_Admob(Callback _reward) {
    ShowRewardedAd(kFullScreenSlot, std::move(_reward), {});
}

void AdsController::ShowRewardedAd_Admob(Callback _reward, Callback _failed) {
    ShowRewardedAd(kFullScreenSlot, std::move(_reward), std::move(_failed));
}

void AdsController::ShowRewardedAd_Loading_Admob(Callback _reward) {
    ShowRewarded_Loading(kFullScreenSlot, std::move(_reward), {}, kShortcutCountdown);
}

void AdsController::ShowRewardedAd_Loading_Admob(Callback _reward, Callback _failed) {
    ShowRewarded_Loading(kFullScreenSlot, std::move(_reward), std::move(_failed), kShortcutCountdown);
}

void AdsController::Test_ShowReward() {
    ShowRewardedAd(kFullScreenSlot, Callback::Bind(*this, &AdsController::Test_Reward), {});
}

void AdsController::Test_Reward() {}

// Tries the rewarded slot, then the rewarded interstitial with the same index. Each branch that
// moves the callbacks away returns at once, so they are still intact when the next branch or the
// failure step needs them.
void AdsController::ShowRewardedAd(int index, Callback _reward, Callback _failed) {
    AdmobManager* manager = _admobManager.Get();
    if (!manager || manager->_RewardedAdUnit.empty()) return;
    if (ReadyAd(manager->_rewardedAd, index)) {
        manager->ShowRewardedAd(index, std::move(_reward), std::move(_failed));
        manager->canShowAppOpen = false;
        return;
    }
    if (ReadyAd(manager->_rewardedIntertitialAd, index)) {
        manager->RequestAndLoadRewardedAd(index);  // a fresh load for the rewarded slot
        manager->ShowRewarded_InterstitalAd(index, std::move(_reward), std::move(_failed));
        manager->canShowAppOpen = false;
        return;
    }
    // Runs inside this call and before the new load is requested. For the overloads that pass an
    // empty failure callback, nothing happens at this step.
    _failed();
    manager->RequestAndLoadRewarded_InterstitalAd(index);
}

void AdsController::ShowRewarded_Loading(int index, Callback _reward, Callback _failed,
                                         const CountdownOptions& options) {
    ShowRewarded_Loading(index, std::move(_reward), std::move(_failed), options.showWhenLoaded,
                         options.showbackGround, options.pauseTimeScale);
}

void AdsController::ShowRewarded_Loading(int index, Callback _reward, Callback _failed, bool showWhenLoaded,
                                         bool showbackGround, bool pauseTimeScale) {
    const AdmobManager* manager = _admobManager.Get();
    if (!manager || manager->_RewardedAdUnit.empty()) return;
    StartCoroutine(Countdown(index, std::move(_reward), std::move(_failed), showWhenLoaded, showbackGround,
                             pauseTimeScale));
}

Routine AdsController::Countdown(int index, Callback _reward, Callback _failed, bool showWhenLoaded,
                                 bool showbackGround, bool pauseTimeScale) {
    OpenCountdownPanel(showbackGround, pauseTimeScale);
    // Requested before the first wait, so a load has the whole countdown to finish, 5 seconds by
    // default. If the rewarded ad is held and the fallback is not, only the fallback is requested;
    // if both are held, nothing is.
    if (AdmobManager* manager = _admobManager.Get()) {
        // At most one request: the rewarded slot first, else its fallback.
        if (!HeldAd(manager->_rewardedAd, index))
            manager->RequestAndLoadRewardedAd(index);
        else if (!HeldAd(manager->_rewardedIntertitialAd, index))
            manager->RequestAndLoadRewarded_InterstitalAd(index);
    }
    float currentTime = static_cast<float>(_LoadingAdStuff._CountdownTime);
    if (_LoadingAdStuff._CountdownTime >= 1) {
        for (;;) {
            ShowCountdownSeconds(currentTime);
            co_await WaitForSecondsRealtime{kCountdownStepSeconds};
            const AdmobManager* manager = _admobManager.Get();
            if (showWhenLoaded && manager &&
                (HeldAd(manager->_rewardedAd, index) || HeldAd(manager->_rewardedIntertitialAd, index))) {
                currentTime = 0.0f;
                break;
            }
            currentTime -= 1.0f;
            if (!(currentTime > 0.0f)) break;
        }
    }
    CloseCountdownPanel();
    ShowRewardedAd(index, std::move(_reward), std::move(_failed));
}

// --- the countdown panel -------------------------------------------------------------------------

void AdsController::OpenCountdownPanel(bool showbackGround, bool pauseTimeScale) const {
    SetShown(_LoadingAdStuff.Canvas, true);
    SetShown(_LoadingAdStuff._Timer_Panel, true);
    SetShown(_LoadingAdStuff._BackGround, showbackGround);
    // Without a pause the scale is set to 1, not left alone, so a slow-motion value such as 0.5 is
    // lost as soon as the panel opens.
    Time::SetTimeScale(pauseTimeScale ? 0.0f : 1.0f);
}

// Leaves the canvas up, because what should happen to it depends on whether an ad follows; the
// interstitial countdown hides it itself when none does.
void AdsController::CloseCountdownPanel() const {
    ShowCountdownSeconds(0.0f);
    SetShown(_LoadingAdStuff._Timer_Panel, false);
    Time::SetTimeScale(1.0f);  // not the scale from before the countdown
}

void AdsController::ShowCountdownSeconds(float seconds) const {
    if (TextField* display = _LoadingAdStuff._CountdownDisplay.Get())
        display->SetText(std::to_string(std::lround(seconds)));
}

// --- registration --------------------------------------------------------------------------------

void AdsController::Describe(TypeBuilder<AdsController>& t) {
    using A = AdsController;
    t.Field("TestMode", &A::TestMode)
        .Field("_admobManager", &A::_admobManager)
        .Field("_LoadingAdStuff", &A::_LoadingAdStuff)
        .Field("_adsRemoved", &A::_adsRemoved)
        .Static("Instance", &A::Instance);
    // Operations that take callbacks are left out of this list; Test_ShowReward gives it a way
    // into the rewarded path without one.
    t.Op("ShowBanner_Top", &A::ShowBanner_Top)
        .Op("HideBanner_Top", &A::HideBanner_Top)
        .Op("ShowBanner_TopLeft", &A::ShowBanner_TopLeft)
        .Op("HideBanner_TopLeft", &A::HideBanner_TopLeft)
        .Op("ShowBanner_MrectBottomLeft", &A::ShowBanner_MrectBottomLeft)
        .Op("HideBanner_MrectBottomLeft", &A::HideBanner_MrectBottomLeft)
        .Op("HideBanner_Admob", &A::HideBanner_Admob)
        .Op("DestroyBanner_Admob", &A::DestroyBanner_Admob)
        .Op("HideAllBanners", &A::HideAllBanners)
        .Op("ShowInterstitialAd_Admob", &A::ShowInterstitialAd_Admob)
        .Op("ShowInterstitialAd_Loading_Admob", &A::ShowInterstitialAd_Loading_Admob)
        .Op("Test_ShowReward", &A::Test_ShowReward);
}

}  // namespace rr
