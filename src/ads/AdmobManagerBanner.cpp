// Banner slots of the ad manager. A slot's view is made and loaded the first time the slot is
// shown, hidden and shown again without reloading, and freed only when the slot is destroyed.
// The SDK displays a view when it loads, so the loaded handler hides a view nobody wants.

#include <algorithm>
#include <string>

#include "ads/AdmobManager.hpp"
#include "platform/analyticssdk/AdAnalytics.hpp"
#include "platform/engine/Log.hpp"

namespace rr {
namespace {

constexpr std::string_view kAdNetworkName = "ADMOB";

std::string SlotText(std::int32_t index) {
    return "_bannerViews " + std::to_string(index);
}

}  // namespace

void AdmobManager::Start_Banner() {
    _BannerAdId = AdUnitIds(_BannerAdUnit, _TestMode, kBannerTestAdUnit);
    const std::size_t slots = _BannerAdId.size();
    _bannerViews.assign(slots, nullptr);
    _bannerLoaded.assign(slots, false);
    _bannerShowing.assign(slots, false);
    _bannerShowingForAppOpen.assign(slots, false);
}

bool AdmobManager::BannerGuard(const char* entryText, std::int32_t index, bool loadAndShow) {
    PrintStatus(entryText, true);
    if (lowRam) {
        PrintStatus("LowRAM", true);
        return false;
    }
    if (_BannerAdUnit.empty()) {
        PrintStatus("_BannerAdUnit " + std::to_string(index) + " is Null", true);
        return false;
    }
    // A view is made from its unit record, so a table shortened since the start counts as the end
    // of the slots too.
    const std::size_t slots =
        loadAndShow ? std::min(_bannerViews.size(), _BannerAdUnit.size()) : _bannerViews.size();
    if (!IsSlotIndex(index, slots)) {
        PrintStatus(loadAndShow ? "Index for _bannerViews " + std::to_string(index) + " is Out of Bound"
                                : SlotText(index) + " is Out of bound",
                    true);
        return false;
    }
    return true;
}

void AdmobManager::LoadAndShow_BannerAd(std::int32_t index) {
    if (!BannerGuard("_Banner LoadAndShow called ", index, true)) return;
    const auto slot = static_cast<std::size_t>(index);
    if (_bannerViews[slot]) {
        PrintStatus("returning Because _bannerViews[index] " + _bannerViews[slot]->ToString(), true);
        return;
    }
    _bannerAd& unit = _BannerAdUnit[slot];
    std::optional<AdSize> size = unit._AdSize();
    if (!size) {
        Log::Error("AdmobManager: _BannerAdUnit[" + std::to_string(index) + "].adSize " +
                   BannerAdSizeText(unit.adSize) + " is not a banner size; the standard banner is used");
        size = AdSize::Banner();
    }
    std::shared_ptr<BannerView> view = BannerView::Create(_BannerAdId[slot], *size, unit._AdPosition);
    _bannerViews[slot] = view;
    AddBannerHandlers(*view, index);
    view->LoadAd(AdRequest{});
}

void AdmobManager::AddBannerHandlers(BannerView& view, std::int32_t index) {
    const auto slot = static_cast<std::size_t>(index);
    view.OnBannerAdLoaded().Add(AdCallback<>::Bind(*this, [this, index, slot] {
        _bannerLoaded[slot] = true;
        if (!_bannerShowing[slot]) Hide_BannerAd(index);
    }));
    view.OnBannerAdLoadFailed().Add(
        AdCallback<AdError>::Bind(*this, [this, index, slot](const AdError& error) {
            _bannerLoaded[slot] = false;
            PrintStatus(SlotText(index) + " Banner ad failed to load with error: " + error.Message(), true);
        }));
    view.OnAdPaid().Add(AdCallback<AdValue>::Bind(
        *this, [this, index](const AdValue& value) { OnBannerPaid(index, value); }));
    view.OnAdImpressionRecorded().Add(AdCallback<>::Bind(
        *this, [index] { PrintStatus(SlotText(index) + " Banner view recorded an impression.", true); }));
    view.OnAdClicked().Add(AdCallback<>::Bind(
        *this, [index] { PrintStatus(SlotText(index) + " Banner ad recorded a click.", true); }));
    view.OnAdFullScreenContentOpened().Add(AdCallback<>::Bind(
        *this, [index] { PrintStatus(SlotText(index) + " Banner view full screen content opened.", true); }));
    view.OnAdFullScreenContentClosed().Add(AdCallback<>::Bind(
        *this, [index] { PrintStatus(SlotText(index) + " Banner view full screen content closed.", true); }));
}

void AdmobManager::OnBannerPaid(std::int32_t index, const AdValue& value) {
    const std::string& adUnitId = _BannerAdId[static_cast<std::size_t>(index)];
    const std::int32_t amount = Low32Bits(value.value);
    PrintStatus(
        SlotText(index) + " Banner view paid " + std::to_string(value.value) + " " + value.currencyCode + ".",
        true);
    AdAnalytics::LogBusinessEvent(value.currencyCode, amount, "Banner", adUnitId, "");
    LogFirebaseEvent("adValue.CurrencyCode = " + value.currencyCode,
                     ", adValue.Value = " + std::to_string(amount),
                     ", Formate = Banner, Banner Ad Id = " + adUnitId);
}

void AdmobManager::Show_BannerAd(std::int32_t index) {
    if (!BannerGuard("_Banner Show", index, false)) return;
    const auto slot = static_cast<std::size_t>(index);
    if (_bannerViews[slot] && _bannerLoaded[slot]) {
        _bannerViews[slot]->Show();
        _bannerShowing[slot] = true;
        const std::string& adUnitId = _BannerAdId[slot];
        AdAnalytics::LogAdEvent(AdAction::Show, AdType::Banner, kAdNetworkName, " _BannerAdId " + adUnitId);
        LogFirebaseEvent("Ad Action = Show", ", Ad Type = Banner ",
                         ", Formate = Banner, Banner Ad Id = " + adUnitId);
        return;
    }
    _bannerShowing[slot] = true;
    LoadAndShow_BannerAd(index);
}

void AdmobManager::Hide_BannerAd(std::int32_t index) {
    if (!BannerGuard("_Banner Hide", index, false)) return;
    const auto slot = static_cast<std::size_t>(index);
    if (_bannerViews[slot]) _bannerViews[slot]->Hide();
    _bannerShowing[slot] = false;
}

void AdmobManager::Destroy_BannerAd(std::int32_t index) {
    if (!BannerGuard("_Banner Destroy", index, false)) return;
    const auto slot = static_cast<std::size_t>(index);
    if (_bannerViews[slot]) _bannerViews[slot]->Destroy();
    _bannerViews[slot] = nullptr;
    _bannerLoaded[slot] = false;
    _bannerShowing[slot] = false;
}

void AdmobManager::HideBannersForOpenApp() {
    const std::size_t slots = std::min(_BannerAdUnit.size(), _bannerShowing.size());
    for (std::size_t i = 0; i < slots; ++i) {
        if (!_bannerShowing[i]) continue;
        _bannerShowingForAppOpen[i] = true;
        Hide_BannerAd(static_cast<std::int32_t>(i));
    }
}

void AdmobManager::ShowBannersForOpenApp() {
    const std::size_t slots = std::min(_BannerAdUnit.size(), _bannerShowingForAppOpen.size());
    for (std::size_t i = 0; i < slots; ++i) {
        if (!_bannerShowingForAppOpen[i]) continue;
        _bannerShowingForAppOpen[i] = false;
        Show_BannerAd(static_cast<std::int32_t>(i));
    }
}

}  // namespace rr
