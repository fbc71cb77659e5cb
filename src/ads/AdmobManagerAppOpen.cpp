// App-open ads of the ad manager: one ad held at a time, loaded once the SDK has started and the
// privacy notice is accepted, shown when the app returns to the foreground with the banners
// hidden meanwhile, and replaced when it closes. A loaded ad is usable for TIMEOUT; a full-screen
// ad shown by the facade suppresses the next foreground showing; and only the first ad that loads
// within the start-up window is shown the moment it loads.

#include <string>

#include "ads/AdSlots.hpp"
#include "ads/AdmobManager.hpp"
#include "platform/engine/core/PlayerPrefs.hpp"
#include "state/PreferenceKeys.hpp"

namespace rr {

// The app-open ad is one slot: its unit is a single record, never a table.
struct AdmobManager::AppOpenFormat : SlotFormat {
    using Ad = AppOpenAd;
    static constexpr std::int32_t kSlot = 0;

    static std::span<std::shared_ptr<AppOpenAd>> Slots(AdmobManager& m) { return {&m._appOpenAd, 1}; }
    static std::span<const std::string> Ids(const AdmobManager& m) { return {&m._AppOpenAdId, 1}; }
    static bool NoUnits(const AdmobManager&) { return false; }
    /// After the ad closes or fails to show, the hidden banners come back and a new ad loads.
    static void Reload(AdmobManager& m, std::int32_t) {
        m.ShowBannersForOpenApp();
        m.LoadAppOpenAd();
    }
    static void Loaded(AdmobManager& m, AppOpenAd& ad) { m.OnAppOpenLoaded(ad); }

    static constexpr SlotGuard kGuard{};
    static constexpr std::string_view kReleasing = "Destroying app open ad.";
    static constexpr LoadReports kLoad{
        .failed = "App open ad failed to load an ad with error : ",
        .nothing = "Unexpected error: App open ad load event fired with  null ad and null error.",
    };
    static constexpr AdReports kReports{
        .paid = {"", PaidLine::None, "AppOpen ", ", Formate = AppOpen, _AppOpen AdId = "},
        .impression = "App open ad recorded an impression.",
        .clicked = "App open ad was clicked.",
        .opened = {"App open ad full screen content opened."},
        .closed = {"App open ad full screen content closed."},
        .showFailed = "App open ad failed to open full screen content with error : ",
        .showFailedLine = FailLine::BeforeReload,
    };
};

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
    LogStatus("Loading app open ad.");
    const AdSlots<AppOpenFormat> slots(*this);
    if (slots.Check(AppOpenFormat::kSlot, AppOpenFormat::kGuard) != SlotCheck::Slot) return;
    slots.Load(AppOpenFormat::kSlot);
}

void AdmobManager::OnAppOpenLoaded(AppOpenAd& ad) {
    LogStatus("App open ad loaded with response : " + ad.GetResponseInfo().ToString());
    LogStatus(std::string("showFirstOpen = ") + TrueOrFalse(showFirstOpen));
    _expireTime = LocalNow() + TIMEOUT;
    RegisterEventHandlers(ad);
    if (!showFirstOpen && CanShowAppopenAtStartup) {
        LogStatus(std::string("showFirstOpen = ") + TrueOrFalse(showFirstOpen));
        ShowAdIfAvailable();
        showFirstOpen = true;
    }
}

void AdmobManager::ShowAdIfAvailable() {
    const AdSlots<AppOpenFormat> slots(*this);
    if (slots.Check(AppOpenFormat::kSlot, AppOpenFormat::kGuard) != SlotCheck::Slot) return;
    if (!canShowAppOpen) {
        canShowAppOpen = true;
        return;
    }
    AppOpenAd* ad = slots.ReadyAd(AppOpenFormat::kSlot);
    if (ad && LocalNow() < _expireTime) {
        LogStatus("Showing app open ad.");
        ad->Show();
        HideBannersForOpenApp();
        return;
    }
    LoadAppOpenAd();
    LogStatus("App open ad is not ready yet.");
}

void AdmobManager::OnAppStateChanged(AppState state) {
    const AdSlots<AppOpenFormat> slots(*this);
    if (slots.Check(AppOpenFormat::kSlot, AppOpenFormat::kGuard) != SlotCheck::Slot) return;
    LogStatus("App State changed to : " + std::string(AppStateName(state)));
    if (state == AppState::Foreground) ShowAdIfAvailable();
}

void AdmobManager::RegisterEventHandlers(AppOpenAd& ad) {
    AdSlots<AppOpenFormat>(*this).Attach(ad, AppOpenFormat::kSlot);
}

void AdmobManager::DestroyAppOpenAd() {
    const AdSlots<AppOpenFormat> slots(*this);
    if (slots.Check(AppOpenFormat::kSlot, AppOpenFormat::kGuard) == SlotCheck::Slot)
        slots.Release(AppOpenFormat::kSlot);
}

}  // namespace rr
