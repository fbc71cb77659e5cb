/*
 * Converts ad-unit settings between scene JSON, typed records and inspection values, and resolves
 * a banner's chosen size to the ad SDK's size. A banner record is read in two passes over one
 * object: ReadAdUnitIds takes the identifier texts, then the banner codec takes position and size
 * and refuses unknown keys. The banner and flag readers fill a local value and move it out last,
 * so a failed read leaves the caller's object as it was.
 */
#include "ads/AdUnits.hpp"

#include <utility>

#include "platform/engine/base/NameTable.hpp"

namespace rr {
namespace {

using BannerAdSize = _bannerAd::BannerAdSize;

// Name lookup and message texts share this table, so a new size needs a row here as well as a case
// in _AdSize.
constexpr auto kBannerAdSizeNames = MakeNameTable<BannerAdSize>({
    {BannerAdSize::Banner, "Banner"},
    {BannerAdSize::MediumRectangle, "MediumRectangle"},
    {BannerAdSize::IABBanner, "IABBanner"},
    {BannerAdSize::Leaderboard, "Leaderboard"},
    {BannerAdSize::adaptiveSize, "adaptiveSize"},
});

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

}  // namespace

std::optional<AdSize> _bannerAd::_AdSize() {
    switch (adSize) {
        case BannerAdSize::Banner:
            _adsize = AdSize::Banner();
            break;
        case BannerAdSize::MediumRectangle:
            _adsize = AdSize::MediumRectangle();
            break;
        case BannerAdSize::IABBanner:
            _adsize = AdSize::IabBanner();
            break;
        case BannerAdSize::Leaderboard:
            _adsize = AdSize::Leaderboard();
            break;
        case BannerAdSize::adaptiveSize:
            _adsize = AdSize::CurrentOrientationAnchoredAdaptive(AdSize::kFullWidth);
            break;
    }
    return _adsize;
}

std::string TrimmedAdUnitId(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    // Empty or all-blank text ends here with an empty identifier; substr with npos as its start
    // would throw.
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kWhiteSpace);
    // For "  ab " first is 2 and last is 3, so the length is 3 - 2 + 1 = 2.
    return std::string(text.substr(first, last - first + 1));
}

std::string BannerAdSizeText(BannerAdSize size) {
    return kBannerAdSizeNames.NumberedName(size);
}

ReadResult FieldCodec<BannerAdSize>::Read(const Json& j, BannerAdSize& out, const ReadContext& ctx) {
    if (j.is_string()) {
        if (const auto size = kBannerAdSizeNames.ValueNamed(j.get<std::string>())) {
            out = *size;
            return {};
        }
        return JsonError{"", "unknown banner size \"" + j.get<std::string>() + "\" (" +
                                 kBannerAdSizeNames.Names(", ", " or ") + ")"};
    }
    std::int32_t number = 0;
    if (auto err = FieldCodec<int>::Read(j, number, ctx)) {
        // A refused value that is no integer gets the message about banner sizes; an integer that
        // the int codec refuses keeps that codec's own error.
        if (!j.is_number_integer()) return Expected("a banner size (0 to 4 or its name)", j);
        return err;
    }
    // The enum has a fixed 32-bit underlying type, so a number without an enumerator, such as 7,
    // is still a valid value to hold.
    out = static_cast<BannerAdSize>(number);
    return {};
}

ReadResult ReadAdUnitIds(const Json& j, std::string& android, std::string& ios, std::string_view record,
                         bool otherKeys) {
    if (!j.is_object()) return Expected(std::string(record) + " {\"ANDROID\": ..., \"IOS\": ...}", j);
    for (const auto& [key, value] : j.items()) {
        std::string* target = key == "ANDROID" ? &android : key == "IOS" ? &ios : nullptr;
        if (!target) {
            // A caller that passes true must refuse the keys it does not know itself, as the
            // banner codec does in its second pass.
            if (otherKeys) continue;
            return JsonError{"." + key, "unknown key \"" + key + "\" of " + std::string(record)};
        }
        // An explicit null is refused too; a text keeps its default only when its key is left out.
        if (!value.is_string())
            return JsonError{"." + key, "expected a string, got " + std::string(JsonKind(value))};
        *target = value.get<std::string>();
    }
    return {};
}

ReadResult FieldCodec<_bannerAd>::Read(const Json& j, _bannerAd& out, const ReadContext& ctx) {
    _bannerAd unit;
    if (auto err = ReadAdUnitIds(j, unit.ANDROID, unit.IOS, "a banner record", true)) return err;
    for (const auto& [key, value] : j.items()) {
        ReadResult err;
        if (key == "_AdPosition")
            err = FieldCodec<AdPosition>::Read(value, unit._AdPosition, ctx);
        else if (key == "adSize")
            err = FieldCodec<BannerAdSize>::Read(value, unit.adSize, ctx);
        else if (key != "ANDROID" && key != "IOS")
            err = JsonError{"", "unknown key \"" + key + "\" of a banner record"};
        if (err) {
            // An error with an empty path under adSize leaves here with the path ".adSize".
            err->path = "." + key + err->path;
            return err;
        }
    }
    // This also replaces the cached size with the fresh record's empty one, so a size worked out
    // before the read does not survive it.
    out = std::move(unit);
    return {};
}

FieldValue FieldCodec<_bannerAd>::ToValue(const _bannerAd& v) {
    return {FieldValue::Array{FieldValue{v.ANDROID}, FieldValue{v.IOS},
                              FieldCodec<AdPosition>::ToValue(v._AdPosition),
                              FieldCodec<BannerAdSize>::ToValue(v.adSize)}};
}

ReadResult FieldCodec<std::vector<bool>>::Read(const Json& j, std::vector<bool>& out, const ReadContext&) {
    if (!j.is_array()) return Expected("an array of booleans", j);
    std::vector<bool> flags;
    flags.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        // Only true and false pass, not 0 or 1; a bad third element is reported at "[2]".
        if (!j[i].is_boolean()) return JsonError{"[" + std::to_string(i) + "]", "expected a boolean"};
        flags.push_back(j[i].get<bool>());
    }
    out = std::move(flags);
    return {};
}

FieldValue FieldCodec<std::vector<bool>>::ToValue(const std::vector<bool>& v) {
    FieldValue::Array items;
    items.reserve(v.size());
    for (const bool flag : v) items.push_back(FieldValue{flag});
    return {std::move(items)};
}

}  // namespace rr
