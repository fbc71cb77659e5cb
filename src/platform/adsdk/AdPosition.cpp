#include "platform/adsdk/AdPosition.hpp"

#include <string>

namespace rr {
namespace {

constexpr AdPosition kAllPositions[] = {AdPosition::Top,      AdPosition::Bottom,     AdPosition::TopLeft,
                                        AdPosition::TopRight, AdPosition::BottomLeft, AdPosition::BottomRight,
                                        AdPosition::Center};

}  // namespace

std::string_view AdPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Center:
            return "Center";
    }
    return "Top";
}

std::optional<AdPosition> ParseAdPosition(std::string_view name) {
    for (const AdPosition position : kAllPositions)
        if (AdPositionName(position) == name) return position;
    return std::nullopt;
}

ReadResult FieldCodec<AdPosition>::Read(const Json& j, AdPosition& out, const ReadContext&) {
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < 0 || v > static_cast<int>(AdPosition::Center))
            return JsonError{"", "ad position " + j.dump() + " is not one of 0 (Top) to 6 (Center)"};
        out = static_cast<AdPosition>(v);
        return {};
    }
    if (j.is_string()) {
        if (const auto position = ParseAdPosition(j.get<std::string>())) {
            out = *position;
            return {};
        }
        return JsonError{"", "unknown ad position \"" + j.get<std::string>() +
                                 "\" (Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight or Center)"};
    }
    return Expected("an ad position (0 to 6 or its name)", j);
}

}  // namespace rr
