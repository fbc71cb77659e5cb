// Interstitial slots of the ad manager. A slot is loaded ahead of need and again after each
// showing; a show that finds the slot not ready requests a load and is dropped. A pending load is
// not recorded: while it runs the slot holds none, and the load that completes last fills it.

#include <string>

#include "ads/AdSlots.hpp"
#include "ads/AdmobManager.hpp"

namespace rr {

struct AdmobManager::InterstitialFormat : SlotFormat {
    using Ad = InterstitialAd;
    static std::span<std::shared_ptr<InterstitialAd>> Slots(AdmobManager& m) { return m._interstitialAd; }
    static std::span<const std::string> Ids(const AdmobManager& m) { return m.InterstitialAdId; }
    static bool NoUnits(const AdmobManager& m) { return m._InterstitialAdUnit.empty(); }
    static void Reload(AdmobManager& m, std::int32_t index) { m.RequestAndLoadInterstitialAd(index); }

    // A load request refuses an empty table without a line, a destroy an index outside the slots.
    static constexpr std::string_view kNoUnits = "_InterstitialAdUnit is Null";
    static constexpr SlotGuard kLoadGuard{"", "_interstitialAd {} is Out of bound"};
    static constexpr SlotGuard kShowGuard{kNoUnits, "Interstitial Ad {} is Out of bound"};
    static constexpr SlotGuard kDestroyGuard{kNoUnits, ""};
    static constexpr std::string_view kNotReady = "Interstitial ad {} is not ready yet.";

    static constexpr LoadReports kLoad{
        .failed = "Interstitial ad {} failed to load an ad with error : ",
        .nothing = "Unexpected error: Interstitial ad  {} load event fired with null ad and null error.",
    };
    static constexpr AdReports kReports{
        .paid = {"Interstitial ad  {} paid ", PaidLine::AfterAnalytics, "InterStitial ad id",
                 ", Formate = Interstitial, Interstitial Ad Id = "},
        .closed = {"Interstitial ad {} full screen content closed. "},
        .showFailed = "Interstitial ad {} failed to open full screen content with error : ",
    };
};

void AdmobManager::Start_Interstitial() {
    InterstitialAdId = AdUnitIds(_InterstitialAdUnit, _TestMode, kInterstitialTestAdUnit);
    _interstitialAd.assign(InterstitialAdId.size(), nullptr);
}

void AdmobManager::RequestAndLoadInterstitialAd(std::int32_t index) {
    const AdSlots<InterstitialFormat> slots(*this);
    if (slots.Check(index, InterstitialFormat::kLoadGuard) == SlotCheck::Slot) slots.Load(index);
}

void AdmobManager::ShowInterstitialAd(std::int32_t index) {
    const AdSlots<InterstitialFormat> slots(*this);
    if (slots.Check(index, InterstitialFormat::kShowGuard) != SlotCheck::Slot) return;
    if (InterstitialAd* ad = slots.ReadyAd(index)) {
        ad->Show();
        return;
    }
    RequestAndLoadInterstitialAd(index);
    LogStatus(SlotText(InterstitialFormat::kNotReady, index));
}

void AdmobManager::DestroyInterstitialAd(std::int32_t index) {
    const AdSlots<InterstitialFormat> slots(*this);
    if (slots.Check(index, InterstitialFormat::kDestroyGuard) == SlotCheck::Slot) slots.Release(index);
}

}  // namespace rr
