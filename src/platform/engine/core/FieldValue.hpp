#pragma once
// What a registered field reads as, for play scripts and inspection: a plain value, a reference
// to an object or component (which a path can continue through), or an array of these.

#include <string>
#include <variant>
#include <vector>

#include "platform/engine/base/Ref.hpp"

namespace rr {

class GameObject;
class Component;

struct FieldValue {
    using Array = std::vector<FieldValue>;
    std::variant<std::monostate, bool, int, double, std::string, Ref<GameObject>, Ref<Component>, Array> value;

    bool IsNull() const { return std::holds_alternative<std::monostate>(value); }
    template <class T>
    const T* As() const { return std::get_if<T>(&value); }
};

/// A readable rendering ("true", "0.25", "\"text\"", "#pausePanel", "[1, 2]", "null").
std::string Describe(const FieldValue& v);

}  // namespace rr
