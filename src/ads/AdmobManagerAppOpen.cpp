// App-open ads of the ad manager: one ad held at a time, loaded once the SDK has started and the
// privacy notice is accepted, shown when the app returns to the foreground with the banners
// hidden meanwhile, and replaced when it closes. A loaded ad is usable for TIMEOUT; a full-screen
// ad shown by the facade suppresses the next foreground showing; and only the first ad that loads
// within the start-up window is shown the moment it loads.

#include <string>

#include "ads/AdmobManager.hpp"
#include "platform/analyticssdk/AdAnalytics.hpp"
#include "platform/engine/PlayerPrefs.hpp"
#include "state/PreferenceKeys.hpp"

namespace rr {
namespace {

const char* TrueOrFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void AdmobManager::Start_AppOpen() {
    _AppOpenAdId = AdUnitIdOf(_AppOpenAdUnit, _TestMode, kAppOpenTestAdUnit);
}

void AdmobManager::LoadAppOpenAd() {
    if (PlayerPrefs::GetInt(prefs::kPrivacy) == 0) return;
    PrintStatus("Loading app open ad.", true);
    if (lowRam) {
        PrintStatus("LowRAM", true);
        return;
    }
    if (_appOpenAd) {
        PrintStatus("Destroying app open ad.", true);
        _appOpenAd->Destroy();
        _appOpenAd = nullptr;
    }
    AppOpenAd::Load(_AppOpenAdId, AdRequest{},
                    AppOpenAd::LoadCallback::Bind(
                        *this, [this](const std::shared_ptr<AppOpenAd>& ad,
                                      const std::optional<AdError>& error) { OnAppOpenLoaded(ad, error); }));
}

void AdmobManager::OnAppOpenLoaded(const std::shared_ptr<AppOpenAd>& ad,
                                   const std::optional<AdError>& error) {
    if (error) {
        PrintStatus("App open ad failed to load an ad with error : " + error->ToString(), true);
        return;
    }
    if (!ad) {
        PrintStatus("Unexpected error: App open ad load event fired with  null ad and null error.", true);
        return;
    }
    PrintStatus("App open ad loaded with response : " + ad->GetResponseInfo().ToString(), true);
    _appOpenAd = ad;
    PrintStatus(std::string("showFirstOpen = ") + TrueOrFalse(showFirstOpen), true);
    _expireTime = LocalNow() + TIMEOUT;
    RegisterEventHandlers(*ad);
    if (!showFirstOpen && CanShowAppopenAtStartup) {
        PrintStatus(std::string("showFirstOpen = ") + TrueOrFalse(showFirstOpen), true);
        ShowAdIfAvailable();
        showFirstOpen = true;
    }
}

void AdmobManager::ShowAdIfAvailable() {
    if (lowRam) {
        PrintStatus("LowRAM", true);
        return;
    }
    if (!canShowAppOpen) {
        canShowAppOpen = true;
        return;
    }
    if (_appOpenAd && _appOpenAd->CanShowAd() && LocalNow() < _expireTime) {
        PrintStatus("Showing app open ad.", true);
        _appOpenAd->Show();
        HideBannersForOpenApp();
        return;
    }
    LoadAppOpenAd();
    PrintStatus("App open ad is not ready yet.", true);
}

void AdmobManager::OnAppStateChanged(AppState state) {
    if (lowRam) {
        PrintStatus("LowRAM", true);
        return;
    }
    PrintStatus("App State changed to : " + std::string(AppStateName(state)), true);
    if (state == AppState::Foreground) ShowAdIfAvailable();
}

void AdmobManager::RegisterEventHandlers(AppOpenAd& ad) {
    ad.OnAdPaid().Add(AdCallback<AdValue>::Bind(*this, [this](const AdValue& value) {
        const std::int32_t amount = Low32Bits(value.value);
        AdAnalytics::LogBusinessEvent(value.currencyCode, amount, "AppOpen ", _AppOpenAdId, "");
        LogFirebaseEvent("adValue.CurrencyCode = " + value.currencyCode,
                         ", adValue.Value = " + std::to_string(amount),
                         ", Formate = AppOpen, _AppOpen AdId = " + _AppOpenAdId);
    }));
    ad.OnAdImpressionRecorded().Add(
        AdCallback<>::Bind(*this, [] { PrintStatus("App open ad recorded an impression.", true); }));
    ad.OnAdClicked().Add(AdCallback<>::Bind(*this, [] { PrintStatus("App open ad was clicked.", true); }));
    ad.OnAdFullScreenContentOpened().Add(
        AdCallback<>::Bind(*this, [] { PrintStatus("App open ad full screen content opened.", true); }));
    ad.OnAdFullScreenContentClosed().Add(AdCallback<>::Bind(*this, [this] {
        ShowBannersForOpenApp();
        LoadAppOpenAd();
        PrintStatus("App open ad full screen content closed.", true);
    }));
    ad.OnAdFullScreenContentFailed().Add(AdCallback<AdError>::Bind(*this, [this](const AdError& showError) {
        PrintStatus("App open ad failed to open full screen content with error : " + showError.ToString(),
                    true);
        ShowBannersForOpenApp();
        LoadAppOpenAd();
    }));
}

void AdmobManager::DestroyAppOpenAd() {
    if (lowRam) {
        PrintStatus("LowRAM", true);
        return;
    }
    if (!_appOpenAd) return;
    PrintStatus("Destroying app open ad.", true);
    _appOpenAd->Destroy();
    _appOpenAd = nullptr;
}

}  // namespace rr
