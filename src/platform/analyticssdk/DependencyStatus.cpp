#include "platform/analyticssdk/DependencyStatus.hpp"

#include <string>

namespace rr {

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    for (const DependencyStatus status : kAllDependencyStatuses)
        if (DependencyStatusName(status) == name) return status;
    return std::nullopt;
}

std::string DependencyStatusNames() {
    std::string names;
    for (const DependencyStatus status : kAllDependencyStatuses) {
        if (!names.empty()) names += ", ";
        names += DependencyStatusName(status);
    }
    return names;
}

ReadResult FieldCodec<DependencyStatus>::Read(const Json& j, DependencyStatus& out, const ReadContext&) {
    if (!j.is_string()) return Expected("a dependency status name", j);
    const auto status = ParseDependencyStatus(j.get<std::string>());
    if (!status)
        return JsonError{"", "unknown dependency status \"" + j.get<std::string>() + "\" (one of " +
                                 DependencyStatusNames() + ")"};
    out = *status;
    return {};
}

}  // namespace rr
