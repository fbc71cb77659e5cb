// Rewarded-interstitial slots of the ad manager: the fallback of rewarded ads. A slot holds at
// most one loaded ad, shown with the asker's reward callback and loaded again after every
// showing. The show ad event goes out when the reward is earned, the reward-received one when the
// ad closes.

#include <array>
#include <charconv>
#include <string>
#include <utility>

#include "ads/AdmobManager.hpp"
#include "platform/analyticssdk/AdAnalytics.hpp"

namespace rr {
namespace {

constexpr std::string_view kClosedAdNetworkName = "Admob";
constexpr std::string_view kRewardAdNetworkName = "ADMOB";
constexpr std::string_view kClosedPlacement = "<Rewarded_InterstitialAd>";

/// A double in its shortest round-trip decimal text: 10, 2.5.
std::string DecimalText(double value) {
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? std::string(text.data(), end) : std::to_string(value);
}

}  // namespace

void AdmobManager::Start_RewardedInterstitial() {
    RewardedInterstitialAdId =
        AdUnitIds(_RewardedInterstitalAdUnit, _TestMode, kRewardedInterstitialTestAdUnit);
    _rewardedIntertitialAd.assign(RewardedInterstitialAdId.size(), nullptr);
}

void AdmobManager::RequestAndLoadRewarded_InterstitalAd(std::int32_t index) {
    if (!PassesUnitGuards(_RewardedInterstitalAdUnit.empty(), "_RewardedInterstitalAdUnit")) return;
    if (!IsSlotIndex(index, RewardedInterstitialAdId.size())) return;
    const auto slot = static_cast<std::size_t>(index);
    if (_rewardedIntertitialAd[slot]) {
        _rewardedIntertitialAd[slot]->Destroy();
        _rewardedIntertitialAd[slot] = nullptr;
    }
    RewardedInterstitialAd::Load(RewardedInterstitialAdId[slot], AdRequest{},
                                 RewardedInterstitialAd::LoadCallback::Bind(
                                     *this, [this, index](const std::shared_ptr<RewardedInterstitialAd>& ad,
                                                          const std::optional<AdError>& error) {
                                         OnRewardedInterstitialLoaded(index, ad, error);
                                     }));
}

void AdmobManager::OnRewardedInterstitialLoaded(std::int32_t index,
                                                const std::shared_ptr<RewardedInterstitialAd>& ad,
                                                const std::optional<AdError>& error) {
    if (error) {
        PrintStatus("RewardedInterstital ad failed to load with error: " + error->Message(), true);
        return;
    }
    if (!ad) {
        PrintStatus("RewardedInterstital ad failed to load.", true);
        return;
    }
    _rewardedIntertitialAd[static_cast<std::size_t>(index)] = ad;
    ad->OnAdPaid().Add(AdCallback<AdValue>::Bind(*this, [this, index](const AdValue& value) {
        const std::string& adUnitId = RewardedInterstitialAdId[static_cast<std::size_t>(index)];
        const std::int32_t amount = Low32Bits(value.value);
        PrintStatus(
            "Rewarded interstitial ad paid " + std::to_string(value.value) + " " + value.currencyCode + ".",
            true);
        AdAnalytics::LogBusinessEvent(value.currencyCode, amount, "RewardedInterstital ", adUnitId, "");
        LogFirebaseEvent("adValue.CurrencyCode = " + value.currencyCode,
                         ", adValue.Value = " + std::to_string(amount),
                         ", Formate = RewardedInterstitial, RewardedInterstitial Ad Id = " + adUnitId);
    }));
    ad->OnAdFullScreenContentClosed().Add(AdCallback<>::Bind(*this, [this, index] {
        RequestAndLoadRewarded_InterstitalAd(index);
        PrintStatus("Rewarded interstitial ad full screen content closed.", true);
        AdAnalytics::LogAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, kClosedAdNetworkName,
                                kClosedPlacement);
    }));
    ad->OnAdFullScreenContentFailed().Add(
        AdCallback<AdError>::Bind(*this, [this, index](const AdError& showError) {
            RequestAndLoadRewarded_InterstitalAd(index);
            PrintStatus("Rewarded interstitial ad failed to open full screen content with error : " +
                            showError.ToString(),
                        true);
        }));
}

void AdmobManager::ShowRewarded_InterstitalAd(std::int32_t index, Callback _reward, Callback _failed) {
    if (!PassesUnitGuards(_RewardedInterstitalAdUnit.empty(), "_RewardedInterstitalAdUnit")) return;
    if (!IsSlotIndex(index, _rewardedIntertitialAd.size())) {
        _failed();
        RequestAndLoadRewarded_InterstitalAd(index);
        PrintStatus("Rewarded_Interstitalad is not ready yet, failed.", true);
        return;
    }
    const std::shared_ptr<RewardedInterstitialAd>& ad =
        _rewardedIntertitialAd[static_cast<std::size_t>(index)];
    if (ad && ad->CanShowAd()) {
        ShowReadyRewardedInterstitial(index, std::move(_reward), false);
        return;
    }
    _failed();
    RequestAndLoadRewarded_InterstitalAd(index);
}

void AdmobManager::ShowRewarded_InterstitalAd(std::int32_t index, Callback _reward) {
    if (!PassesUnitGuards(_RewardedInterstitalAdUnit.empty(), "_RewardedInterstitalAdUnit")) return;
    if (!IsSlotIndex(index, _rewardedIntertitialAd.size())) {
        PrintStatus("RewardedInterstitial ad is not ready yet.", true);
        return;
    }
    const std::shared_ptr<RewardedInterstitialAd>& ad =
        _rewardedIntertitialAd[static_cast<std::size_t>(index)];
    if (ad && ad->CanShowAd()) {
        ShowReadyRewardedInterstitial(index, std::move(_reward), true);
        return;
    }
    RequestAndLoadRewarded_InterstitalAd(index);
}

void AdmobManager::DestroyRewarded_InterstitalAd(std::int32_t index) {
    if (!PassesUnitGuards(_RewardedInterstitalAdUnit.empty(), "_RewardedInterstitalAdUnit")) return;
    // An index outside the slots is refused as a load request refuses it: silently.
    if (!IsSlotIndex(index, _rewardedIntertitialAd.size())) return;
    const auto slot = static_cast<std::size_t>(index);
    if (_rewardedIntertitialAd[slot]) {
        _rewardedIntertitialAd[slot]->Destroy();
        _rewardedIntertitialAd[slot] = nullptr;
    }
}

void AdmobManager::ShowReadyRewardedInterstitial(std::int32_t index, Callback _reward, bool logReward) {
    const auto slot = static_cast<std::size_t>(index);
    // The callback needs nothing of this manager: the reward is paid while the asker lives, and
    // the SDK reports each ad's reward once.
    _rewardedIntertitialAd[slot]->Show(
        AdCallback<Reward>([_reward = std::move(_reward), adUnitId = RewardedInterstitialAdId[slot],
                            logReward](const Reward& reward) {
            _reward();
            AdAnalytics::LogAdEvent(AdAction::Show, AdType::RewardedVideo, kRewardAdNetworkName,
                                    " RewardedInterstitialAdId " + adUnitId);
            LogFirebaseEvent("Ad Action = Show", ", Ad Type = Banner ",
                             ", RewardedInterstitial Ad Id = " + adUnitId);
            if (logReward)
                PrintStatus("RewardedInterstital ad granted a reward: " + DecimalText(reward.amount), true);
        }));
}

}  // namespace rr
