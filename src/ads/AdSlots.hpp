#pragma once
// The slot machinery that every ad format of the manager shares. A format's slots are one
// identifier and at most one held ad (or banner view) per slot. What differs between formats is a
// small settings struct, the Format (see AdSlotFormat below): which arrays of the host hold its
// slots, the texts of its status lines and what each event of a held ad reports.
// AdSlots<Format> is a handle over one host's slots of that format: it owns nothing and is made
// where it is used.
//
//   Check    the guards that open every slot operation, in their order: the low-memory flag, an
//            empty unit table, the slot index range; the refusing guard writes its line.
//   Load     frees the held ad and asks the SDK for a new one. The answer's ad is stored in the
//            slot, whether or not a newer request has been made since, and the format's reports
//            are attached to it; a load error or an empty answer writes the format's line.
//   Held, ReadyAd   the held ad, and the held ad when the SDK says it can be shown now.
//   Release  frees the held ad: destroyed through the SDK, the slot empty.
//   Attach   the format's reports on the events of an ad or view: revenue to both analytics SDKs
//            with a status line, status lines and ad events, and a fresh load after a
//            full-screen ad closes or fails to show.
//
// Texts. A status text may hold "{}" where the slot index goes, in plain decimal; an empty text
// writes no line. Every line goes through the format's status log.
//
// Lifetimes. Every handler given to the SDK is bound to the host's owner component, so an answer
// or an event that arrives after it is gone does nothing; the host lives as long as its owner.
// Handlers look their slot up again when they run and never reach outside the arrays.

#include <cassert>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ads/AdUnits.hpp"
#include "platform/adsdk/AdCallback.hpp"
#include "platform/adsdk/AdError.hpp"
#include "platform/adsdk/AdRequest.hpp"
#include "platform/adsdk/AdValue.hpp"
#include "platform/analyticssdk/AdEventTypes.hpp"
#include "platform/engine/core/Component.hpp"

namespace rr {

// --- the settings a format is made of ------------------------------------------------------------

/// The lines of the guards that open one operation; an empty text refuses without a line.
struct SlotGuard {
    std::string_view noUnits = {};     ///< the format's unit table is empty
    std::string_view outOfRange = {};  ///< the index selects no slot
};

/// What the guards decided.
enum class SlotCheck {
    Refused,       ///< low memory or no unit table: the operation does nothing more
    OutsideSlots,  ///< the index selects no slot; some operations still answer their caller
    Slot,          ///< the index selects a slot
};

/// Which text of a load error follows the load-failed line.
enum class ErrorText {
    Full,     ///< the error's text form: code, domain and message
    Message,  ///< its message only
};

/// The lines of a load's answer that brings no ad.
struct LoadReports {
    std::string_view failed = {};  ///< a load error; the error's text follows
    ErrorText errorText = ErrorText::Full;
    std::string_view nothing = {};  ///< neither an ad nor an error
};

/// Where a paid event's status line goes against its two analytics events.
enum class PaidLine { BeforeAnalytics, AfterAnalytics, None };

/// What a paid event reports: the second analytics SDK's business event (the value's low 32 bits
/// as the amount, `itemType`, the slot's identifier, an empty cart type), the first SDK's revenue
/// event ("adValue.CurrencyCode = " + code, ", adValue.Value = " + amount, `label` + the slot's
/// identifier), and the line `status` + the full value + " " + code + ".".
struct RevenueReport {
    std::string_view status = {};
    PaidLine line = PaidLine::BeforeAnalytics;
    std::string_view itemType = {};
    std::string_view label = {};
};

/// One ad event of the second analytics SDK.
struct AdEventReport {
    AdAction action;
    AdType type;
    std::string_view sdkName;
    std::string_view placement;
};

/// A status line, then an ad event when there is one.
struct EventReport {
    std::string_view status = {};
    std::optional<AdEventReport> adEvent = {};
};

/// When the line of a full-screen ad that failed to show is written against its fresh load.
enum class FailLine { AfterReload, BeforeReload };

/// What the events of a held ad report. Closed and failed-to-show first load the slot again
/// when the format reloads (its Reload); the failed-to-show line is followed by the error's text
/// form.
struct AdReports {
    RevenueReport paid = {};
    std::string_view impression = {};
    std::string_view clicked = {};
    EventReport opened = {};
    EventReport closed = {};
    std::string_view showFailed = {};
    FailLine showFailedLine = FailLine::AfterReload;
};

/// A format of AdSlots, as a struct of static members:
///   Host, Ad                      the component whose slots these are; the ad or view type
///   Owner(host)                   the component every handler is bound to
///   LowRam(host), NoUnits(host)   the first two guards
///   Slots(host), Ids(host)        the held ads and the identifiers, one per slot
///   Status(text)                  the status log
///   kReleasing                    the line written before a held ad is freed (may be empty)
///   kReports                      see AdReports
/// for Load, of a full-screen format (Ad::Load and Ad::LoadCallback)
///   kLoad                         see LoadReports
/// and optionally
///   Reload(host, index)           loads the slot again after its full-screen ad closed or failed
///   Loaded(host, ad)              what the format does with an ad just stored, instead of only
///                                 attaching its reports (it attaches them itself)
template <class F>
concept AdSlotFormat = requires(typename F::Host& host, const typename F::Host& constHost) {
    typename F::Ad;
    { F::Owner(host) } -> std::same_as<Component&>;
    { F::LowRam(constHost) } -> std::same_as<bool>;
    { F::NoUnits(constHost) } -> std::same_as<bool>;
    { F::Slots(host) } -> std::same_as<std::span<std::shared_ptr<typename F::Ad>>>;
    { F::Ids(constHost) } -> std::same_as<std::span<const std::string>>;
    F::Status(std::string());
    { F::kReleasing } -> std::convertible_to<std::string_view>;
    { F::kReports } -> std::convertible_to<AdReports>;
};

/// A format whose ads are loaded by a request with an answer, as full-screen ads are.
template <class F>
concept LoadedByRequest = AdSlotFormat<F> && requires {
    { F::kLoad } -> std::convertible_to<LoadReports>;
    typename F::Ad::LoadCallback;
};

// --- the non-template part -------------------------------------------------------------------------

/// The line a status text makes for slot `index`: its "{}" replaced by the index.
std::string SlotText(std::string_view text, std::int32_t index);
/// The low 32 bits of a paid value, as a signed 32-bit amount: what the analytics SDKs get.
std::int32_t Low32Bits(std::int64_t value);
/// Sends the first analytics SDK's three-text event when its handler exists.
void LogFirebaseEvent(const std::string& eventName, const std::string& parameterName,
                      const std::string& parameterValue);

/// The status log of a format.
using StatusLog = void (*)(const std::string& text);
/// Writes `text` for slot `index` (see SlotText) followed by `detail`, unless `text` is empty.
void WriteSlotLine(StatusLog log, std::string_view text, std::int32_t index, std::string_view detail = {});
/// The paid event of slot `index`, whose identifier is `adUnitId`: see RevenueReport.
void ReportRevenue(StatusLog log, const RevenueReport& report, std::int32_t index, std::string_view adUnitId,
                   const AdValue& value);
/// The line of `report` for slot `index`, then its ad event.
void ReportEvent(StatusLog log, const EventReport& report, std::int32_t index);

/// The ad held in slot `index` of `slots`; nullptr for an empty slot or an index outside them.
template <class Slots>
auto* HeldAd(const Slots& slots, std::int32_t index) {
    return IsSlotIndex(index, slots.size()) ? slots[static_cast<std::size_t>(index)].get() : nullptr;
}
/// The held ad when the SDK says it can be shown now; nullptr otherwise.
template <class Slots>
auto* ReadyAd(const Slots& slots, std::int32_t index) {
    auto* ad = HeldAd(slots, index);
    return ad && ad->CanShowAd() ? ad : nullptr;
}

// --- the machinery -------------------------------------------------------------------------------

template <AdSlotFormat Format>
class AdSlots {
public:
    using Host = typename Format::Host;
    using Ad = typename Format::Ad;

    explicit AdSlots(Host& host) : m_host(host) {}

    /// The guards, in their order. `slotCount` is how many slots the index may select from: all of
    /// them unless the operation allows fewer.
    SlotCheck Check(std::int32_t index, const SlotGuard& guard) const {
        return Check(index, guard, Format::Slots(m_host).size());
    }
    SlotCheck Check(std::int32_t index, const SlotGuard& guard, std::size_t slotCount) const {
        if (Format::LowRam(m_host)) {
            Format::Status("LowRAM");
            return SlotCheck::Refused;
        }
        if (Format::NoUnits(m_host)) {
            WriteSlotLine(&Format::Status, guard.noUnits, index);
            return SlotCheck::Refused;
        }
        if (!IsSlotIndex(index, slotCount)) {
            WriteSlotLine(&Format::Status, guard.outOfRange, index);
            return SlotCheck::OutsideSlots;
        }
        return SlotCheck::Slot;
    }

    Ad* Held(std::int32_t index) const { return HeldAd(Format::Slots(m_host), index); }
    Ad* ReadyAd(std::int32_t index) const { return rr::ReadyAd(Format::Slots(m_host), index); }

    /// Frees the held ad, after the format's releasing line; an empty slot stays as it is.
    void Release(std::int32_t index) const {
        const std::span<std::shared_ptr<Ad>> slots = Format::Slots(m_host);
        if (!IsSlotIndex(index, slots.size())) return;
        std::shared_ptr<Ad>& held = slots[static_cast<std::size_t>(index)];
        if (!held) return;
        WriteSlotLine(&Format::Status, Format::kReleasing, index);
        const std::shared_ptr<Ad> freed = std::move(held);
        held = nullptr;
        freed->Destroy();
    }

    /// Frees the held ad and requests a new one for the slot's identifier. Only for a slot that
    /// Check has admitted.
    void Load(std::int32_t index) const requires LoadedByRequest<Format> {
        const std::span<const std::string> ids = Format::Ids(m_host);
        assert(IsSlotIndex(index, ids.size()) && "Load is for a slot that Check admitted");
        if (!IsSlotIndex(index, ids.size())) return;
        Release(index);
        Host* host = &m_host;
        Ad::Load(
            ids[static_cast<std::size_t>(index)], AdRequest{},
            Ad::LoadCallback::Bind(Format::Owner(m_host), [host, index](const std::shared_ptr<Ad>& ad,
                                                                        const std::optional<AdError>& error) {
                AdSlots(*host).OnLoaded(index, ad, error);
            }));
    }

    /// The format's reports on the events of `ad`, held in slot `index`.
    void Attach(Ad& ad, std::int32_t index) const {
        Component& owner = Format::Owner(m_host);
        Host* host = &m_host;
        ad.OnAdPaid().Add(AdCallback<AdValue>::Bind(owner, [host, index](const AdValue& value) {
            ReportRevenue(&Format::Status, kReports.paid, index, AdSlots(*host).IdOf(index), value);
        }));
        if (!kReports.impression.empty())
            ad.OnAdImpressionRecorded().Add(AdCallback<>::Bind(
                owner, [index] { WriteSlotLine(&Format::Status, kReports.impression, index); }));
        if (!kReports.clicked.empty())
            ad.OnAdClicked().Add(AdCallback<>::Bind(
                owner, [index] { WriteSlotLine(&Format::Status, kReports.clicked, index); }));
        if (!kReports.opened.status.empty() || kReports.opened.adEvent)
            ad.OnAdFullScreenContentOpened().Add(
                AdCallback<>::Bind(owner, [index] { ReportEvent(&Format::Status, kReports.opened, index); }));
        ad.OnAdFullScreenContentClosed().Add(AdCallback<>::Bind(owner, [host, index] {
            ReloadAfterShow(*host, index);
            ReportEvent(&Format::Status, kReports.closed, index);
        }));
        if constexpr (requires { ad.OnAdFullScreenContentFailed(); }) {
            ad.OnAdFullScreenContentFailed().Add(
                AdCallback<AdError>::Bind(owner, [host, index](const AdError& error) {
                    if (kReports.showFailedLine == FailLine::BeforeReload)
                        WriteSlotLine(&Format::Status, kReports.showFailed, index, error.ToString());
                    ReloadAfterShow(*host, index);
                    if (kReports.showFailedLine == FailLine::AfterReload)
                        WriteSlotLine(&Format::Status, kReports.showFailed, index, error.ToString());
                }));
        }
    }

private:
    void OnLoaded(std::int32_t index, const std::shared_ptr<Ad>& ad,
                  const std::optional<AdError>& error) const {
        if (error) {
            WriteSlotLine(
                &Format::Status, Format::kLoad.failed, index,
                Format::kLoad.errorText == ErrorText::Message ? error->Message() : error->ToString());
            return;
        }
        if (!ad) {
            WriteSlotLine(&Format::Status, Format::kLoad.nothing, index);
            return;
        }
        const std::span<std::shared_ptr<Ad>> slots = Format::Slots(m_host);
        if (!IsSlotIndex(index, slots.size())) return;  // the slots are built once, before any load
        slots[static_cast<std::size_t>(index)] = ad;
        if constexpr (requires { Format::Loaded(m_host, *ad); })
            Format::Loaded(m_host, *ad);
        else
            Attach(*ad, index);
    }

    static constexpr const AdReports& kReports = Format::kReports;

    /// A full-screen ad that closed or failed to show: its slot loads again, if the format does so.
    static void ReloadAfterShow(Host& host, std::int32_t index) {
        if constexpr (requires { Format::Reload(host, index); }) Format::Reload(host, index);
    }

    std::string IdOf(std::int32_t index) const {
        const std::span<const std::string> ids = Format::Ids(m_host);
        return IsSlotIndex(index, ids.size()) ? ids[static_cast<std::size_t>(index)] : std::string();
    }

    Host& m_host;
};

}  // namespace rr
