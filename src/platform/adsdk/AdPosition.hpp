#pragma once
// Where a banner sits on the screen. The values are the ones the scene editor stores.

#include <optional>
#include <string_view>

#include "platform/engine/base/NameTable.hpp"
#include "platform/engine/core/FieldCodec.hpp"

namespace rr {

enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

/// The positions in value order, with their names in scene files and messages.
inline constexpr auto kAdPositionNames = MakeNameTable<AdPosition>({
    {AdPosition::Top, "Top"},
    {AdPosition::Bottom, "Bottom"},
    {AdPosition::TopLeft, "TopLeft"},
    {AdPosition::TopRight, "TopRight"},
    {AdPosition::BottomLeft, "BottomLeft"},
    {AdPosition::BottomRight, "BottomRight"},
    {AdPosition::Center, "Center"},
});

/// The position's name in kAdPositionNames.
std::string_view AdPositionName(AdPosition position);
std::optional<AdPosition> ParseAdPosition(std::string_view name);

/// Positions in scene files: the stored number (0 to 6) or the name; read back as the number.
template <>
struct FieldCodec<AdPosition> {
    static ReadResult Read(const Json& j, AdPosition& out, const ReadContext&);
    static FieldValue ToValue(AdPosition v) { return {static_cast<int>(v)}; }
};

}  // namespace rr
