// Rewarded-interstitial slots of the ad manager: the fallback of rewarded ads. A slot holds at
// most one loaded ad, shown with the asker's reward callback and loaded again after every
// showing. The show ad event goes out when the reward is earned, the reward-received one when the
// ad closes.

#include <string>
#include <utility>

#include "ads/AdSlots.hpp"
#include "ads/AdmobManager.hpp"
#include "platform/analyticssdk/AdAnalytics.hpp"
#include "platform/engine/base/DecimalText.hpp"

namespace rr {

struct AdmobManager::RewardedInterstitialFormat : SlotFormat {
    using Ad = RewardedInterstitialAd;
    static std::span<std::shared_ptr<RewardedInterstitialAd>> Slots(AdmobManager& m) {
        return m._rewardedIntertitialAd;
    }
    static std::span<const std::string> Ids(const AdmobManager& m) { return m.RewardedInterstitialAdId; }
    static bool NoUnits(const AdmobManager& m) { return m._RewardedInterstitalAdUnit.empty(); }
    static void Reload(AdmobManager& m, std::int32_t index) { m.RequestAndLoadRewarded_InterstitalAd(index); }

    // An index outside the slots is refused without a line; the shows answer it themselves.
    static constexpr SlotGuard kGuard{"_RewardedInterstitalAdUnit is Null", ""};

    static constexpr LoadReports kLoad{
        .failed = "RewardedInterstital ad failed to load with error: ",
        .errorText = ErrorText::Message,
        .nothing = "RewardedInterstital ad failed to load.",
    };
    static constexpr AdReports kReports{
        .paid = {"Rewarded interstitial ad paid ", PaidLine::BeforeAnalytics, "RewardedInterstital ",
                 ", Formate = RewardedInterstitial, RewardedInterstitial Ad Id = "},
        .closed = {"Rewarded interstitial ad full screen content closed.",
                   AdEventReport{AdAction::RewardReceived, AdType::RewardedVideo, "Admob",
                                 "<Rewarded_InterstitialAd>"}},
        .showFailed = "Rewarded interstitial ad failed to open full screen content with error : ",
    };

    /// Whether the reward's amount is logged when it is earned.
    enum class RewardAmount { Logged, NotLogged };

    /// Shows `ad`, the ready ad of slot `adUnitId`. When the player earns the reward, `_reward`
    /// runs and the show is reported to both analytics SDKs.
    static void ShowWithReward(RewardedInterstitialAd& ad, std::string adUnitId, Callback _reward,
                               RewardAmount amount) {
        // The callback needs nothing of the manager: the reward is paid while the asker lives,
        // and the SDK reports each ad's reward once.
        ad.Show(AdCallback<Reward>(
            [_reward = std::move(_reward), adUnitId = std::move(adUnitId), amount](const Reward& reward) {
                _reward();
                AdAnalytics::LogAdEvent(AdAction::Show, AdType::RewardedVideo, "ADMOB",
                                        " RewardedInterstitialAdId " + adUnitId);
                LogFirebaseEvent("Ad Action = Show", ", Ad Type = Banner ",
                                 ", RewardedInterstitial Ad Id = " + adUnitId);
                if (amount == RewardAmount::Logged)
                    LogStatus("RewardedInterstital ad granted a reward: " + ShortestDecimal(reward.amount));
            }));
    }

    /// Both public shows of slot `index`: its ready ad shown with `_reward`, else the slot loaded
    /// again. The show with a failure callback (`failed` not null) runs it whenever no ad shows,
    /// asks for a load of an index outside the slots too and does not log the reward's amount;
    /// the show without one only logs that the ad is not ready.
    static void Show(AdmobManager& m, std::int32_t index, Callback _reward, const Callback* failed) {
        const AdSlots<RewardedInterstitialFormat> slots(m);
        switch (slots.Check(index, kGuard)) {
            case SlotCheck::Refused:
                return;
            case SlotCheck::OutsideSlots:
                if (!failed) {
                    LogStatus("RewardedInterstitial ad is not ready yet.");
                    return;
                }
                (*failed)();
                m.RequestAndLoadRewarded_InterstitalAd(index);
                LogStatus("Rewarded_Interstitalad is not ready yet, failed.");
                return;
            case SlotCheck::Slot:
                break;
        }
        if (RewardedInterstitialAd* ad = slots.ReadyAd(index)) {
            ShowWithReward(*ad, m.RewardedInterstitialAdId[static_cast<std::size_t>(index)],
                           std::move(_reward), failed ? RewardAmount::NotLogged : RewardAmount::Logged);
            return;
        }
        if (failed) (*failed)();
        m.RequestAndLoadRewarded_InterstitalAd(index);
    }
};

void AdmobManager::Start_RewardedInterstitial() {
    RewardedInterstitialAdId =
        AdUnitIds(_RewardedInterstitalAdUnit, _TestMode, kRewardedInterstitialTestAdUnit);
    _rewardedIntertitialAd.assign(RewardedInterstitialAdId.size(), nullptr);
}

void AdmobManager::RequestAndLoadRewarded_InterstitalAd(std::int32_t index) {
    const AdSlots<RewardedInterstitialFormat> slots(*this);
    if (slots.Check(index, RewardedInterstitialFormat::kGuard) == SlotCheck::Slot) slots.Load(index);
}

void AdmobManager::ShowRewarded_InterstitalAd(std::int32_t index, Callback _reward, Callback _failed) {
    RewardedInterstitialFormat::Show(*this, index, std::move(_reward), &_failed);
}

void AdmobManager::ShowRewarded_InterstitalAd(std::int32_t index, Callback _reward) {
    RewardedInterstitialFormat::Show(*this, index, std::move(_reward), nullptr);
}

void AdmobManager::DestroyRewarded_InterstitalAd(std::int32_t index) {
    // An index outside the slots is refused as a load request refuses it: silently.
    const AdSlots<RewardedInterstitialFormat> slots(*this);
    if (slots.Check(index, RewardedInterstitialFormat::kGuard) == SlotCheck::Slot) slots.Release(index);
}

}  // namespace rr
