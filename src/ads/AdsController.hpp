#pragma once
// The ads facade: the only door from the game's screens into advertising. Created once, with the
// ad manager, in the scene that holds the ad objects; it publishes itself as `Instance` and keeps
// its own object across scene loads. Screens never hold it: they read `Instance` and skip the call
// while it is absent. It turns screen-level requests into slot operations on the manager and adds:
//
//   - the ads-removed switch, which silences banners and interstitials but neither rewarded ads
//     nor app-open ads;
//   - named banner positions: top (slot 0), top left (slot 1), medium rectangle at the bottom
//     left (slot 2); full-screen shortcuts use slot 0;
//   - a fallback from a rewarded ad that is not ready to a ready rewarded interstitial;
//   - an optional loading countdown (real seconds) before an interstitial or rewarded ad;
//   - every full-screen ad it shows clears the manager's canShowAppOpen, so the next return to the
//     foreground shows no app-open ad.
//
// No operation returns a value; callers rely only on the callbacks they pass, which run on the
// main thread between frames and only while the component that bound them lives. The facade
// writes no log lines: the manager's status lines report every refusal. A slot index outside a
// table is never used to index the manager's arrays: the facade treats such a slot as holding no
// ad and leaves the report to the manager operation it calls next, whose range guard names it.

#include "ads/AdmobManager.hpp"
#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/Callback.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/text/TextField.hpp"

namespace rr {

class AdsController : public Component {
public:
    /// The loading panel shown during a countdown, edited in the scene. Every object may be
    /// unset; a countdown then skips what it would do with it.
    struct _loadingAdStuff {
        /// Root of the loading panel: shown by a countdown, hidden after an interstitial
        /// countdown that finds no ad to show. A child of the facade's object, so the facade's
        /// countdowns keep running while it is hidden.
        Ref<GameObject> Canvas;
        /// The countdown panel: shown during a countdown, hidden when it ends.
        Ref<GameObject> _Timer_Panel;
        /// Optional backdrop: shown or hidden as the countdown asks; never hidden by the facade.
        Ref<GameObject> _BackGround;
        /// Length of a countdown, whole seconds of real time.
        int _CountdownTime = 5;
        /// Shows the whole seconds left.
        Ref<TextField> _CountdownDisplay;
    };

    /// How a loading countdown runs: the arguments of ShowInterstitial_Loading and
    /// ShowRewarded_Loading, named.
    struct CountdownOptions {
        /// End the countdown early, after a whole second, once the slot holds an ad.
        bool showWhenLoaded = false;
        /// Show the backdrop behind the countdown (else hide it).
        bool showbackGround = false;
        /// Freeze game time during the countdown; either way it runs at scale 1 afterwards.
        bool pauseTimeScale = false;
    };

    /// The shared facade; absent once its object has been destroyed.
    static inline Ref<AdsController> Instance;

    /// Use the network's test units. Copied into the manager's `_TestMode` when the facade is
    /// created, so it decides before the manager's start sequence reads it.
    bool TestMode = true;
    _loadingAdStuff _LoadingAdStuff;
    /// Ads removed: read from the preference "AdsRemoved" (1) when the facade is created.
    bool _adsRemoved = false;

    /// Becomes `Instance` and keeps its object, or, when there is one already, destroys its own
    /// object; either way copies TestMode into the manager and reads "AdsRemoved".
    void Awake() override;
    /// Hides the loading panel and keeps the screen on.
    void Start() override;
    /// Gives the screen's sleep back to the system setting.
    void OnApplicationQuit() override;

    // --- banners: quiet while the banner table is empty or ads are removed -----------------------
    void ShowBanner_Top();
    void HideBanner_Top();
    void ShowBanner_TopLeft();
    void HideBanner_TopLeft();
    void ShowBanner_MrectBottomLeft();
    void HideBanner_MrectBottomLeft();
    /// Hides banner slot `index`, when the table has it.
    void HideBanner_Admob(int index);
    /// Frees banner slot `index`'s view, when the table has it.
    void DestroyBanner_Admob(int index);
    /// Hides every slot of the banner table, in slot order.
    void HideAllBanners();

    // --- interstitials: quiet while the table is empty or ads are removed ------------------------
    /// Slot 0 now if it can be shown; otherwise a load is requested and nothing is shown for
    /// this request.
    void ShowInterstitialAd_Admob();
    /// Slot 0 after the countdown, with the backdrop, game time frozen during it.
    void ShowInterstitialAd_Loading_Admob();

    // --- rewarded: not affected by removed ads; quiet while the rewarded table is empty ----------
    /// Rewarded slot 0, or the ready rewarded interstitial 0 instead; `_reward` runs once the
    /// player has earned the reward, never inside this call. When neither is ready nothing runs
    /// and a rewarded-interstitial load is requested.
    void ShowRewardedAd_Admob(Callback _reward);
    /// As above; when neither is ready `_failed` runs before this call returns.
    void ShowRewardedAd_Admob(Callback _reward, Callback _failed);
    /// The rewarded countdown for slot 0, with the backdrop, game time frozen during it.
    void ShowRewardedAd_Loading_Admob(Callback _reward);
    void ShowRewardedAd_Loading_Admob(Callback _reward, Callback _failed);
    /// A rewarded ad whose reward does nothing.
    void Test_ShowReward();

    /// Fields, the operations without callbacks and the static `Instance`.
    static void Describe(TypeBuilder<AdsController>& t);

private:
    void ShowBanner_Admob(int index);
    void ShowInterstitial(int index);
    void ShowInterstitial_Loading(int index, bool showWhenLoaded, bool showbackGround, bool pauseTimeScale);
    void ShowInterstitial_Loading(int index, const CountdownOptions& options);
    void ShowRewardedAd(int index, Callback _reward, Callback _failed);
    void ShowRewarded_Loading(int index, Callback _reward, Callback _failed, bool showWhenLoaded,
                              bool showbackGround, bool pauseTimeScale);
    void ShowRewarded_Loading(int index, Callback _reward, Callback _failed, const CountdownOptions& options);
    /// The interstitial countdown: a routine of this facade, on real time.
    Routine Countdown(int index, bool showWhenLoaded, bool showbackGround, bool pauseTimeScale);
    /// The rewarded countdown: a routine of this facade, on real time.
    Routine Countdown(int index, Callback _reward, Callback _failed, bool showWhenLoaded, bool showbackGround,
                      bool pauseTimeScale);
    /// Steps 1 and 2 of both countdowns: the panel, the backdrop and the game-time scale.
    void OpenCountdownPanel(bool showbackGround, bool pauseTimeScale) const;
    /// The end of both countdowns: "0" on the display, the timer panel hidden, game-time scale 1.
    void CloseCountdownPanel() const;
    void ShowCountdownSeconds(float seconds) const;
    void Test_Reward();

    Ref<AdmobManager> _admobManager;
};

}  // namespace rr
