#pragma once
// The argument of an operation called by a button, an event list, a delayed call or a play script:
// none, or one int, float, bool or string.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace rr {

enum class ArgKind { None, Int, Float, Bool, String };

using OperationArg = std::variant<std::monostate, int, float, bool, std::string>;

std::string_view ArgKindName(ArgKind kind);

/// Converts a JSON value to an argument of `kind`; nullopt when it does not fit (an integer is a
/// fine float, a float is not an int).
std::optional<OperationArg> ArgFromJson(const nlohmann::json& j, ArgKind kind);

}  // namespace rr
