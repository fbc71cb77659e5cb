// Interstitial slots of the ad manager. A slot is loaded ahead of need and again after each
// showing; a show that finds the slot not ready requests a load and is dropped. A pending load is
// not recorded: while it runs the slot holds none, and the load that completes last fills it.

#include <string>

#include "ads/AdmobManager.hpp"
#include "platform/analyticssdk/AdAnalytics.hpp"

namespace rr {
namespace {

std::string AdText(std::int32_t index) {
    return "Interstitial ad " + std::to_string(index);
}

}  // namespace

void AdmobManager::Start_Interstitial() {
    InterstitialAdId = AdUnitIds(_InterstitialAdUnit, _TestMode, kInterstitialTestAdUnit);
    _interstitialAd.assign(InterstitialAdId.size(), nullptr);
}

void AdmobManager::RequestAndLoadInterstitialAd(std::int32_t index) {
    if (lowRam) {
        PrintStatus("LowRAM", true);
        return;
    }
    if (_InterstitialAdUnit.empty()) return;
    if (!IsSlotIndex(index, InterstitialAdId.size())) {
        PrintStatus("_interstitialAd " + std::to_string(index) + " is Out of bound", true);
        return;
    }
    const auto slot = static_cast<std::size_t>(index);
    if (_interstitialAd[slot]) {
        _interstitialAd[slot]->Destroy();
        _interstitialAd[slot] = nullptr;
    }
    InterstitialAd::Load(
        InterstitialAdId[slot], AdRequest{},
        InterstitialAd::LoadCallback::Bind(*this, [this, index](const std::shared_ptr<InterstitialAd>& ad,
                                                                const std::optional<AdError>& error) {
            OnInterstitialLoaded(index, ad, error);
        }));
}

void AdmobManager::OnInterstitialLoaded(std::int32_t index, const std::shared_ptr<InterstitialAd>& ad,
                                        const std::optional<AdError>& error) {
    if (error) {
        PrintStatus(AdText(index) + " failed to load an ad with error : " + error->ToString(), true);
        return;
    }
    if (!ad) {
        PrintStatus("Unexpected error: Interstitial ad  " + std::to_string(index) +
                        " load event fired with null ad and null error.",
                    true);
        return;
    }
    _interstitialAd[static_cast<std::size_t>(index)] = ad;
    ad->OnAdPaid().Add(AdCallback<AdValue>::Bind(*this, [this, index](const AdValue& value) {
        const std::string& adUnitId = InterstitialAdId[static_cast<std::size_t>(index)];
        const std::int32_t amount = Low32Bits(value.value);
        AdAnalytics::LogBusinessEvent(value.currencyCode, amount, "InterStitial ad id", adUnitId, "");
        LogFirebaseEvent("adValue.CurrencyCode = " + value.currencyCode,
                         ", adValue.Value = " + std::to_string(amount),
                         ", Formate = Interstitial, Interstitial Ad Id = " + adUnitId);
        PrintStatus("Interstitial ad  " + std::to_string(index) + " paid " + std::to_string(value.value) +
                        " " + value.currencyCode + ".",
                    true);
    }));
    ad->OnAdFullScreenContentClosed().Add(AdCallback<>::Bind(*this, [this, index] {
        RequestAndLoadInterstitialAd(index);
        PrintStatus(AdText(index) + " full screen content closed. ", true);
    }));
    ad->OnAdFullScreenContentFailed().Add(AdCallback<AdError>::Bind(*this, [this,
                                                                            index](const AdError& showError) {
        RequestAndLoadInterstitialAd(index);
        PrintStatus(
            AdText(index) + " failed to open full screen content with error : " + showError.ToString(), true);
    }));
}

void AdmobManager::ShowInterstitialAd(std::int32_t index) {
    if (!PassesUnitGuards(_InterstitialAdUnit.empty(), "_InterstitialAdUnit")) return;
    if (!IsSlotIndex(index, InterstitialAdId.size())) {
        PrintStatus("Interstitial Ad " + std::to_string(index) + " is Out of bound", true);
        return;
    }
    const std::shared_ptr<InterstitialAd>& ad = _interstitialAd[static_cast<std::size_t>(index)];
    if (ad && ad->CanShowAd()) {
        ad->Show();
        return;
    }
    RequestAndLoadInterstitialAd(index);
    PrintStatus(AdText(index) + " is not ready yet.", true);
}

void AdmobManager::DestroyInterstitialAd(std::int32_t index) {
    if (!PassesUnitGuards(_InterstitialAdUnit.empty(), "_InterstitialAdUnit")) return;
    if (!IsSlotIndex(index, _interstitialAd.size())) return;
    const auto slot = static_cast<std::size_t>(index);
    if (_interstitialAd[slot]) {
        _interstitialAd[slot]->Destroy();
        _interstitialAd[slot] = nullptr;
    }
}

}  // namespace rr
