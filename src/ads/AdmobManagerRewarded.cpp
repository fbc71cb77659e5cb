// Rewarded slots of the ad manager. A slot holds at most one loaded rewarded ad; it is shown with
// the asker's reward callback and loaded again after every showing. The reward-received ad event
// goes out when the ad closes, whether or not the reward was earned.

#include <string>

#include "ads/AdmobManager.hpp"
#include "platform/analyticssdk/AdAnalytics.hpp"

namespace rr {
namespace {

constexpr std::string_view kAdNetworkName = "Admob";
constexpr std::string_view kPlacement = "<RewardedAd>";

std::string OutOfBound(std::int32_t index) {
    return "Rewarded Ad " + std::to_string(index) + " is Out of bound";
}

}  // namespace

void AdmobManager::Start_Rewarded() {
    RewardedAdId = AdUnitIds(_RewardedAdUnit, _TestMode, kRewardedTestAdUnit);
    _rewardedAd.assign(RewardedAdId.size(), nullptr);
}

void AdmobManager::RequestAndLoadRewardedAd(std::int32_t index) {
    if (!PassesUnitGuards(_RewardedAdUnit.empty(), "_RewardedAdUnit")) return;
    if (!IsSlotIndex(index, RewardedAdId.size())) {
        PrintStatus(OutOfBound(index), true);
        return;
    }
    const auto slot = static_cast<std::size_t>(index);
    if (_rewardedAd[slot]) {
        _rewardedAd[slot]->Destroy();
        _rewardedAd[slot] = nullptr;
    }
    RewardedAd::Load(
        RewardedAdId[slot], AdRequest{},
        RewardedAd::LoadCallback::Bind(
            *this, [this, index](const std::shared_ptr<RewardedAd>& ad, const std::optional<AdError>& error) {
                OnRewardedLoaded(index, ad, error);
            }));
}

void AdmobManager::OnRewardedLoaded(std::int32_t index, const std::shared_ptr<RewardedAd>& ad,
                                    const std::optional<AdError>& error) {
    if (error) {
        PrintStatus("Rewarded ad failed to load an ad with error : " + error->ToString(), true);
        return;
    }
    if (!ad) {
        PrintStatus("Unexpected error: Rewarded load event fired with null ad and null error.", true);
        return;
    }
    _rewardedAd[static_cast<std::size_t>(index)] = ad;
    ad->OnAdPaid().Add(AdCallback<AdValue>::Bind(*this, [this, index](const AdValue& value) {
        const std::string& adUnitId = RewardedAdId[static_cast<std::size_t>(index)];
        const std::int32_t amount = Low32Bits(value.value);
        PrintStatus("Rewarded ad paid " + std::to_string(value.value) + " " + value.currencyCode + ".", true);
        AdAnalytics::LogBusinessEvent(value.currencyCode, amount, "Rewarded", adUnitId, "");
        LogFirebaseEvent("adValue.CurrencyCode = " + value.currencyCode,
                         ", adValue.Value = " + std::to_string(amount),
                         ", Formate = Rewarded video, Rewarded Ad Id = " + adUnitId);
    }));
    ad->OnAdFullScreenContentOpened().Add(AdCallback<>::Bind(*this, [] {
        PrintStatus("Rewarded ad full screen content opened.", true);
        AdAnalytics::LogAdEvent(AdAction::Show, AdType::RewardedVideo, kAdNetworkName, kPlacement);
    }));
    ad->OnAdFullScreenContentClosed().Add(AdCallback<>::Bind(*this, [this, index] {
        RequestAndLoadRewardedAd(index);
        PrintStatus("Rewarded ad full screen content closed.", true);
        AdAnalytics::LogAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, kAdNetworkName, kPlacement);
    }));
    ad->OnAdFullScreenContentFailed().Add(
        AdCallback<AdError>::Bind(*this, [this, index](const AdError& showError) {
            RequestAndLoadRewardedAd(index);
            PrintStatus("Rewarded ad failed to open full screen content with error : " + showError.ToString(),
                        true);
        }));
}

void AdmobManager::ShowRewardedAd(std::int32_t index, Callback _reward, Callback _failed) {
    if (!PassesUnitGuards(_RewardedAdUnit.empty(), "_RewardedAdUnit")) return;
    if (!IsSlotIndex(index, _rewardedAd.size())) {
        _failed();
        return;
    }
    const std::shared_ptr<RewardedAd>& ad = _rewardedAd[static_cast<std::size_t>(index)];
    if (ad && ad->CanShowAd()) {
        // The reward belongs to the asker: it is paid while the asker lives, whatever became of
        // this manager, and the SDK reports each ad's reward once.
        ad->Show(AdCallback<Reward>([_reward](const Reward&) { _reward(); }));
        return;
    }
    _failed();
    RequestAndLoadRewardedAd(index);
}

void AdmobManager::DestroyRewardedlAd(std::int32_t index) {
    if (!PassesUnitGuards(_RewardedAdUnit.empty(), "_RewardedAdUnit")) return;
    // An index outside the slots is refused as a load request refuses it.
    if (!IsSlotIndex(index, _rewardedAd.size())) {
        PrintStatus(OutOfBound(index), true);
        return;
    }
    const auto slot = static_cast<std::size_t>(index);
    if (_rewardedAd[slot]) {
        _rewardedAd[slot]->Destroy();
        _rewardedAd[slot] = nullptr;
    }
}

}  // namespace rr
