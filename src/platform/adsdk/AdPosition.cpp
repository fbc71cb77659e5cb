/*
 * Converts banner positions to and from their names through kAdPositionNames, and decodes a JSON
 * field that holds either a number or a name.
 */
#include "platform/adsdk/AdPosition.hpp"

#include <string>

namespace rr {

// A value outside the enum, such as one cast from 9, comes back as "Top".
std::string_view AdPositionName(AdPosition position) {
    return kAdPositionNames.NameOf(position).value_or("Top");
}

std::optional<AdPosition> ParseAdPosition(std::string_view name) {
    return kAdPositionNames.ValueNamed(name);
}

// `out` is written only on success: 3 gives TopRight, while 7 returns an error and leaves it
// untouched.
ReadResult FieldCodec<AdPosition>::Read(const Json& j, AdPosition& out, const ReadContext&) {
    if (j.is_number_integer()) {
        const auto position = kAdPositionNames.ValueNumbered(j.get<std::int64_t>());
        if (!position)
            return JsonError{"", "ad position " + j.dump() + " is not one of " +
                                     kAdPositionNames.NumberedName(AdPosition::Top) + " to " +
                                     kAdPositionNames.NumberedName(AdPosition::Center)};
        out = *position;
        return {};
    }
    if (j.is_string()) {
        if (const auto position = ParseAdPosition(j.get<std::string>())) {
            out = *position;
            return {};
        }
        return JsonError{"", "unknown ad position \"" + j.get<std::string>() + "\" (" +
                                 kAdPositionNames.Names(", ", " or ") + ")"};
    }
    // Reached by other types, including 2.0, which is not an integer in JSON terms.
    return Expected("an ad position (0 to 6 or its name)", j);
}

}  // namespace rr
