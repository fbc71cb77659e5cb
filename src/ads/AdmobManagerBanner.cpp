// Banner slots of the ad manager. A slot's view is made and loaded the first time the slot is
// shown, hidden and shown again without reloading, and freed only when the slot is destroyed.
// The SDK displays a view when it loads, so the loaded handler hides a view nobody wants.

#include <algorithm>
#include <string>

#include "ads/AdSlots.hpp"
#include "ads/AdmobManager.hpp"
#include "platform/analyticssdk/AdAnalytics.hpp"
#include "platform/engine/base/Log.hpp"

namespace rr {

// Banner traits for AdSlots, which is used here for index checks, lookup, event handlers and
// release. Unlike the other formats it supplies neither load reports nor a Reload, because
// LoadAndShow_BannerAd creates and loads the view itself.
struct AdmobManager::BannerFormat : SlotFormat {
    using Ad = BannerView;
    static std::span<std::shared_ptr<BannerView>> Slots(AdmobManager& m) { return m._bannerViews; }
    static std::span<const std::string> Ids(const AdmobManager& m) { return m._BannerAdId; }
    static bool NoUnits(const AdmobManager& m) { return m._BannerAdUnit.empty(); }

    static constexpr std::string_view kNoUnits = "_BannerAdUnit {} is Null";
    // The two guards differ only in their out-of-range text, so the log tells a refused load from
    // a refused show, hide or destroy.
    static constexpr SlotGuard kLoadAndShowGuard{kNoUnits, "Index for _bannerViews {} is Out of Bound"};
    static constexpr SlotGuard kGuard{kNoUnits, "_bannerViews {} is Out of bound"};

    static constexpr AdReports kReports{
        .paid = {"_bannerViews {} Banner view paid ", PaidLine::BeforeAnalytics, "Banner",
                 ", Formate = Banner, Banner Ad Id = "},
        .impression = "_bannerViews {} Banner view recorded an impression.",
        .clicked = "_bannerViews {} Banner ad recorded a click.",
        .opened = {"_bannerViews {} Banner view full screen content opened."},
        .closed = {"_bannerViews {} Banner view full screen content closed."},
    };
};

namespace {

constexpr std::string_view kAdNetworkName = "ADMOB";

}  // namespace

void AdmobManager::Start_Banner() {
    _BannerAdId = AdUnitIds(_BannerAdUnit, _TestMode, kBannerTestAdUnit);
    // The view table and the three flag tables take their length from the ad unit ids, so one
    // checked index fits them all.
    const std::size_t slots = _BannerAdId.size();
    _bannerViews.assign(slots, nullptr);
    _bannerLoaded.assign(slots, false);
    _bannerShowing.assign(slots, false);
    _bannerShowingForAppOpen.assign(slots, false);
}

// Show_BannerAd marks the slot as wanted before calling this. Called on its own, it leaves the
// mark unset, and the loaded handler then hides the new view, which amounts to a preload.
void AdmobManager::LoadAndShow_BannerAd(std::int32_t index) {
    LogStatus("_Banner LoadAndShow called ");
    const AdSlots<BannerFormat> slots(*this);
    // A view is made from its unit record, so a table shortened since the start counts as the end
    // of the slots too.
    const std::size_t slotCount = std::min(_bannerViews.size(), _BannerAdUnit.size());
    if (slots.Check(index, BannerFormat::kLoadAndShowGuard, slotCount) != SlotCheck::Slot) return;
    // A held view may still be loading; returning here keeps a second request from replacing it.
    if (const BannerView* held = slots.Held(index)) {
        LogStatus("returning Because _bannerViews[index] " + held->ToString());
        return;
    }
    const auto slot = static_cast<std::size_t>(index);
    _bannerAd& unit = _BannerAdUnit[slot];
    std::optional<AdSize> size = unit._AdSize();
    if (!size) {
        Log::Error("AdmobManager: _BannerAdUnit[" + std::to_string(index) + "].adSize " +
                   BannerAdSizeText(unit.adSize) + " is not a banner size; the standard banner is used");
        size = AdSize::Banner();
    }
    std::shared_ptr<BannerView> view = BannerView::Create(_BannerAdId[slot], *size, unit._AdPosition);
    // The view is stored and its handlers attached before LoadAd, since the loaded handler reaches
    // the view through the slot when it has to hide it.
    _bannerViews[slot] = view;
    AddBannerLoadHandlers(*view, index);
    slots.Attach(*view, index);
    view->LoadAd(AdRequest{});
}

void AdmobManager::AddBannerLoadHandlers(BannerView& view, std::int32_t index) {
    const auto slot = static_cast<std::size_t>(index);
    view.OnBannerAdLoaded().Add(AdCallback<>::Bind(*this, [this, index, slot] {
        _bannerLoaded[slot] = true;
        // Covers a hide that came during the load: Show_BannerAd(0) sets the mark,
        // Hide_BannerAd(0) clears it, and the view is hidden once it arrives.
        if (!_bannerShowing[slot]) Hide_BannerAd(index);
    }));
    view.OnBannerAdLoadFailed().Add(AdCallback<AdError>::Bind(*this, [this, index,
                                                                      slot](const AdError& error) {
        _bannerLoaded[slot] = false;
        LogStatus(SlotText("_bannerViews {} Banner ad failed to load with error: ", index) + error.Message());
    }));
}

void AdmobManager::Show_BannerAd(std::int32_t index) {
    LogStatus("_Banner Show");
    const AdSlots<BannerFormat> slots(*this);
    if (slots.Check(index, BannerFormat::kGuard) != SlotCheck::Slot) return;
    const auto slot = static_cast<std::size_t>(index);
    BannerView* view = slots.Held(index);
    // Both tests are needed: a view exists from the moment its load is requested, well before it
    // can be shown.
    if (view && _bannerLoaded[slot]) {
        view->Show();
        _bannerShowing[slot] = true;
        const std::string& adUnitId = _BannerAdId[slot];
        AdAnalytics::LogAdEvent(AdAction::Show, AdType::Banner, kAdNetworkName, " _BannerAdId " + adUnitId);
        LogFirebaseEvent("Ad Action = Show", ", Ad Type = Banner ",
                         ", Formate = Banner, Banner Ad Id = " + adUnitId);
        return;
    }
    // Set before the load so that the loaded handler leaves the view visible. If a load is already
    // pending, the call below returns early and this mark alone decides the outcome.
    _bannerShowing[slot] = true;
    LoadAndShow_BannerAd(index);
}

void AdmobManager::Hide_BannerAd(std::int32_t index) {
    LogStatus("_Banner Hide");
    const AdSlots<BannerFormat> slots(*this);
    if (slots.Check(index, BannerFormat::kGuard) != SlotCheck::Slot) return;
    if (BannerView* view = slots.Held(index)) view->Hide();
    // Cleared even when no view is held or loaded, because the mark records what is wanted, not
    // what is on screen.
    _bannerShowing[static_cast<std::size_t>(index)] = false;
}

void AdmobManager::Destroy_BannerAd(std::int32_t index) {
    LogStatus("_Banner Destroy");
    const AdSlots<BannerFormat> slots(*this);
    if (slots.Check(index, BannerFormat::kGuard) != SlotCheck::Slot) return;
    slots.Release(index);
    const auto slot = static_cast<std::size_t>(index);
    // A stale loaded mark would make the next view count as ready while it is still loading.
    _bannerLoaded[slot] = false;
    _bannerShowing[slot] = false;
}

// Remembers which banners were wanted, then hides them. With slots 0 and 2 of three showing, the
// marks become true, false, true, and ShowBannersForOpenApp brings back just those two. A repeated
// call finds nothing showing and keeps the earlier marks.
void AdmobManager::HideBannersForOpenApp() {
    const std::size_t slots = std::min(_BannerAdUnit.size(), _bannerShowing.size());
    for (std::size_t i = 0; i < slots; ++i) {
        if (!_bannerShowing[i]) continue;
        // Must precede the hide, which clears _bannerShowing.
        _bannerShowingForAppOpen[i] = true;
        Hide_BannerAd(static_cast<std::int32_t>(i));
    }
}

void AdmobManager::ShowBannersForOpenApp() {
    const std::size_t slots = std::min(_BannerAdUnit.size(), _bannerShowingForAppOpen.size());
    for (std::size_t i = 0; i < slots; ++i) {
        if (!_bannerShowingForAppOpen[i]) continue;
        // Each mark is used once, so a later call does not bring back a banner hidden since.
        _bannerShowingForAppOpen[i] = false;
        Show_BannerAd(static_cast<std::int32_t>(i));
    }
}

}  // namespace rr
