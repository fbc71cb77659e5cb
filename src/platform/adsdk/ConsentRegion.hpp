#pragma once
// The region the device is in, as far as consent goes: where consent is required (the European
// Economic Area) or anywhere else.

#include <optional>
#include <string_view>

namespace rr {

enum class ConsentRegion { Eea, Other };

/// "eea" or "other", as ads.json and play scripts write it.
inline std::string_view ConsentRegionName(ConsentRegion region) {
    return region == ConsentRegion::Eea ? "eea" : "other";
}
inline std::optional<ConsentRegion> ParseConsentRegion(std::string_view name) {
    if (name == "eea") return ConsentRegion::Eea;
    if (name == "other") return ConsentRegion::Other;
    return std::nullopt;
}

}  // namespace rr
