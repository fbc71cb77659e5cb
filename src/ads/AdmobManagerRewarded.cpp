// Rewarded slots of the ad manager. A slot holds at most one loaded rewarded ad; it is shown with
// the asker's reward callback and loaded again after every showing. The reward-received ad event
// goes out when the ad closes, whether or not the reward was earned.

#include <string>

#include "ads/AdSlots.hpp"
#include "ads/AdmobManager.hpp"

namespace rr {

struct AdmobManager::RewardedFormat : SlotFormat {
    using Ad = RewardedAd;
    static std::span<std::shared_ptr<RewardedAd>> Slots(AdmobManager& m) { return m._rewardedAd; }
    static std::span<const std::string> Ids(const AdmobManager& m) { return m.RewardedAdId; }
    static bool NoUnits(const AdmobManager& m) { return m._RewardedAdUnit.empty(); }
    static void Reload(AdmobManager& m, std::int32_t index) { m.RequestAndLoadRewardedAd(index); }

    static constexpr std::string_view kNoUnits = "_RewardedAdUnit is Null";
    // A show answers an index outside the slots with its failure callback instead of a line.
    static constexpr SlotGuard kGuard{kNoUnits, "Rewarded Ad {} is Out of bound"};
    static constexpr SlotGuard kShowGuard{kNoUnits, ""};

    static constexpr std::string_view kAdNetworkName = "Admob";
    static constexpr std::string_view kPlacement = "<RewardedAd>";
    static constexpr LoadReports kLoad{
        .failed = "Rewarded ad failed to load an ad with error : ",
        .nothing = "Unexpected error: Rewarded load event fired with null ad and null error.",
    };
    static constexpr AdReports kReports{
        .paid = {"Rewarded ad paid ", PaidLine::BeforeAnalytics, "Rewarded",
                 ", Formate = Rewarded video, Rewarded Ad Id = "},
        .opened = {"Rewarded ad full screen content opened.",
                   AdEventReport{AdAction::Show, AdType::RewardedVideo, kAdNetworkName, kPlacement}},
        .closed = {"Rewarded ad full screen content closed.",
                   AdEventReport{AdAction::RewardReceived, AdType::RewardedVideo, kAdNetworkName,
                                 kPlacement}},
        .showFailed = "Rewarded ad failed to open full screen content with error : ",
    };
};

void AdmobManager::Start_Rewarded() {
    RewardedAdId = AdUnitIds(_RewardedAdUnit, _TestMode, kRewardedTestAdUnit);
    _rewardedAd.assign(RewardedAdId.size(), nullptr);
}

void AdmobManager::RequestAndLoadRewardedAd(std::int32_t index) {
    const AdSlots<RewardedFormat> slots(*this);
    if (slots.Check(index, RewardedFormat::kGuard) == SlotCheck::Slot) slots.Load(index);
}

void AdmobManager::ShowRewardedAd(std::int32_t index, Callback _reward, Callback _failed) {
    const AdSlots<RewardedFormat> slots(*this);
    switch (slots.Check(index, RewardedFormat::kShowGuard)) {
        case SlotCheck::Refused:
            return;
        case SlotCheck::OutsideSlots:
            _failed();
            return;
        case SlotCheck::Slot:
            break;
    }
    if (RewardedAd* ad = slots.ReadyAd(index)) {
        // The reward belongs to the asker: it is paid while the asker lives, whatever became of
        // this manager, and the SDK reports each ad's reward once.
        ad->Show(AdCallback<Reward>([_reward](const Reward&) { _reward(); }));
        return;
    }
    _failed();
    RequestAndLoadRewardedAd(index);
}

void AdmobManager::DestroyRewardedlAd(std::int32_t index) {
    // An index outside the slots is refused as a load request refuses it.
    const AdSlots<RewardedFormat> slots(*this);
    if (slots.Check(index, RewardedFormat::kGuard) == SlotCheck::Slot) slots.Release(index);
}

}  // namespace rr
