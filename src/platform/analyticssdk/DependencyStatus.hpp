#pragma once
// What the app-analytics SDK's dependency check finds on the device. Only `Available` lets the
// SDK be used; every other status names why it cannot be.

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/base/NameTable.hpp"
#include "platform/engine/core/FieldCodec.hpp"

namespace rr {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,        ///< the services the SDK needs are switched off on the device
    UnavailableInvalid,         ///< they are installed but unusable
    UnavailableMissing,         ///< they are not installed
    UnavailablePermission,      ///< the app may not use them
    UnavailableUpdating,        ///< they are being updated right now
    UnavailableUpdaterequired,  ///< they are too old and must be updated first
    UnavailableOther,           ///< unavailable for no more specific reason
};

/// The statuses in declaration order, with their names as the SDK writes them.
inline constexpr auto kDependencyStatusNames = MakeNameTable<DependencyStatus>({
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
});

/// Every status, in declaration order.
inline constexpr auto kAllDependencyStatuses = kDependencyStatusNames.Values();

/// The status's name in kDependencyStatusNames.
std::string_view DependencyStatusName(DependencyStatus status);
/// The status with that exact name, or nothing.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);
/// "Available, UnavailableDisabled, ..." for messages that list the choices.
std::string DependencyStatusNames();

/// Statuses in scene files and play scripts: their names.
template <>
struct FieldCodec<DependencyStatus> {
    static ReadResult Read(const Json& j, DependencyStatus& out, const ReadContext&);
    static FieldValue ToValue(DependencyStatus v) { return {std::string(DependencyStatusName(v))}; }
};

}  // namespace rr
