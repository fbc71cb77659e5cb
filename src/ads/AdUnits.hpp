#pragma once
// The ad-unit records that the scene editor fills in for each slot of the ad manager, one type per
// format, the network's published test units, and how the manager turns a table of records into
// its per-slot identifiers.
//
// In scene files a record is an object with the keys of its fields: {"ANDROID": "ca-app-pub-...",
// "IOS": "ca-app-pub-..."}, banners also "_AdPosition" (0 to 6 or the position's name) and
// "adSize" (a BannerAdSize number or name). Every key is optional; unknown keys are errors. Read
// back for inspection a record is the array of its field values in that order.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/adsdk/AdPosition.hpp"
#include "platform/adsdk/AdSize.hpp"
#include "platform/adsdk/BannerView.hpp"
#include "platform/adsdk/FullScreenAd.hpp"
#include "platform/engine/core/FieldCodec.hpp"

namespace rr {

// --- the network's published test units: they always fill ------------------------------------
inline constexpr std::string_view kBannerTestAdUnit = "ca-app-pub-3940256099942544/6300978111";
inline constexpr std::string_view kInterstitialTestAdUnit = "ca-app-pub-3940256099942544/1033173712";
inline constexpr std::string_view kRewardedTestAdUnit = "ca-app-pub-3940256099942544/5224354917";
inline constexpr std::string_view kRewardedInterstitialTestAdUnit = "ca-app-pub-3940256099942544/5354046379";
inline constexpr std::string_view kAppOpenTestAdUnit = "ca-app-pub-3940256099942544/9257395921";

/// One banner slot: its identifiers, where it sits and how large it is.
struct _bannerAd {
    /// The banner sizes a slot can ask for, as the scene stores them (a 32-bit number).
    enum class BannerAdSize : std::int32_t {
        Banner = 0,           ///< standard banner, 320 × 50
        MediumRectangle = 1,  ///< 300 × 250
        IABBanner = 2,        ///< full banner, 468 × 60
        Leaderboard = 3,      ///< 728 × 90
        adaptiveSize = 4,     ///< anchored adaptive, full screen width, current orientation
    };

    std::string ANDROID;  ///< the ad-unit identifier on this platform
    std::string IOS;      ///< the identifier on iOS; carried, never read here
    AdPosition _AdPosition = AdPosition::Top;
    BannerAdSize adSize = BannerAdSize::Banner;

    /// The ad SDK's size for `adSize`, worked out on every read (so an adaptive size follows the
    /// orientation at the moment the view is made) and kept in the cache. A value outside 0 to 4
    /// changes nothing and returns what the cache last held: nothing if it was never set.
    std::optional<AdSize> _AdSize();

private:
    std::optional<AdSize> _adsize;  // the size last worked out
};

/// One interstitial slot.
struct _InterstitialAd {
    std::string ANDROID;
    std::string IOS;
};

/// One rewarded slot.
struct _RewardedAd {
    std::string ANDROID;
    std::string IOS;
};

/// One rewarded-interstitial slot.
struct _RewardedInterstitalAd {
    std::string ANDROID;
    std::string IOS;
};

/// The app-open unit (a single record, not a table).
struct _appOpen {
    std::string ANDROID;
    std::string IOS;
};

/// `text` without white space at either end.
std::string TrimmedAdUnitId(std::string_view text);

/// The identifier of one slot: the test unit in test mode, else the record's ANDROID text trimmed.
/// The IOS text is never read on this platform.
template <class Unit>
std::string AdUnitIdOf(const Unit& unit, bool testMode, std::string_view testAdUnit) {
    return testMode ? std::string(testAdUnit) : TrimmedAdUnitId(unit.ANDROID);
}

/// One identifier per record of `table`, in table order.
template <class Unit>
std::vector<std::string> AdUnitIds(const std::vector<Unit>& table, bool testMode,
                                   std::string_view testAdUnit) {
    std::vector<std::string> ids;
    ids.reserve(table.size());
    for (const Unit& unit : table) ids.push_back(AdUnitIdOf(unit, testMode, testAdUnit));
    return ids;
}

/// Whether `index` selects one of `slots` slots.
inline bool IsSlotIndex(std::int32_t index, std::size_t slots) {
    return index >= 0 && static_cast<std::size_t>(index) < slots;
}

/// "0 (Banner)" ... for messages about a banner size.
std::string BannerAdSizeText(_bannerAd::BannerAdSize size);

// --- scene-file codecs ------------------------------------------------------------------------

template <>
struct FieldCodec<_bannerAd::BannerAdSize> {
    /// A number (any 32-bit value is kept, as the editor keeps it) or one of the five names.
    static ReadResult Read(const Json& j, _bannerAd::BannerAdSize& out, const ReadContext&);
    static FieldValue ToValue(_bannerAd::BannerAdSize v) { return {static_cast<int>(v)}; }
};

template <>
struct FieldCodec<_bannerAd> {
    static ReadResult Read(const Json& j, _bannerAd& out, const ReadContext& ctx);
    static FieldValue ToValue(const _bannerAd& v);
};

/// The four records that hold only the two identifiers.
template <class Unit>
concept IdOnlyAdUnit = std::is_same_v<Unit, _InterstitialAd> || std::is_same_v<Unit, _RewardedAd> ||
    std::is_same_v<Unit, _RewardedInterstitalAd> || std::is_same_v<Unit, _appOpen>;

/// Reads {"ANDROID": ..., "IOS": ...} into the two texts (both optional); other keys are errors
/// unless `otherKeys` (the caller reads them).
ReadResult ReadAdUnitIds(const Json& j, std::string& android, std::string& ios, std::string_view record,
                         bool otherKeys);

template <IdOnlyAdUnit Unit>
struct FieldCodec<Unit> {
    static ReadResult Read(const Json& j, Unit& out, const ReadContext&) {
        Unit unit;
        if (auto err = ReadAdUnitIds(j, unit.ANDROID, unit.IOS, "an ad-unit record", false)) return err;
        out = std::move(unit);
        return {};
    }
    static FieldValue ToValue(const Unit& v) {
        return {FieldValue::Array{FieldValue{v.ANDROID}, FieldValue{v.IOS}}};
    }
};

/// The manager's slot state (loaded, wanted on screen, ...), one flag per slot.
template <>
struct FieldCodec<std::vector<bool>> {
    static ReadResult Read(const Json& j, std::vector<bool>& out, const ReadContext&);
    static FieldValue ToValue(const std::vector<bool>& v);
};

/// Ads and banner views in the manager's slots are made by the ad SDK, never by a scene: they
/// read as their text form (null for an empty slot) and cannot be set.
template <class Ad>
requires(std::is_base_of_v<FullScreenAd, Ad> ||
         std::is_same_v<Ad, BannerView>) struct FieldCodec<std::shared_ptr<Ad>> {
    static ReadResult Read(const Json&, std::shared_ptr<Ad>&, const ReadContext&) {
        return JsonError{"", "ad slots are filled by the ad SDK only"};
    }
    static FieldValue ToValue(const std::shared_ptr<Ad>& v) {
        if (!v) return {};
        if constexpr (std::is_same_v<Ad, BannerView>)
            return {v->ToString()};
        else
            return {std::string(AdFormatName(v->Format())) + " " + v->AdUnitId()};
    }
};

}  // namespace rr
