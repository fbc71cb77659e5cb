/*
 * Turns statuses into text and back through the single table kDependencyStatusNames, which the
 * JSON reader and its error message share.
 */
#include "platform/analyticssdk/DependencyStatus.hpp"

#include <string>

namespace rr {

std::string_view DependencyStatusName(DependencyStatus status) {
    // A value outside the table, such as a cast integer, still gets a name.
    return kDependencyStatusNames.NameOf(status).value_or("UnavailableOther");
}

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    return kDependencyStatusNames.ValueNamed(name);
}

std::string DependencyStatusNames() {
    return kDependencyStatusNames.Names();
}

ReadResult FieldCodec<DependencyStatus>::Read(const Json& j, DependencyStatus& out, const ReadContext&) {
    if (!j.is_string()) return Expected("a dependency status name", j);
    const auto status = ParseDependencyStatus(j.get<std::string>());
    if (!status)
        return JsonError{"", "unknown dependency status \"" + j.get<std::string>() + "\" (one of " +
                                 DependencyStatusNames() + ")"};
    // Reached only after both checks pass, so a failed read leaves `out` as it was.
    out = *status;
    return {};
}

}  // namespace rr
