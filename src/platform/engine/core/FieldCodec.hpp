#pragma once
// How a field of each C++ type is set from scene JSON and read back as a FieldValue. Add a
// specialisation of FieldCodec for a new field type; the registry and loader need nothing else.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/base/Math.hpp"
#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/FieldValue.hpp"
#include "platform/engine/core/GameObject.hpp"

namespace rr {

using Json = nlohmann::json;

/// What was wrong with a JSON value, and where below the field it was (e.g. "[2]").
struct JsonError {
    std::string path;
    std::string message;
};
using ReadResult = std::optional<JsonError>;

/// Resolves scene-file ids while fields are set.
struct ReadContext {
    std::function<GameObject*(std::string_view id)> resolve;
};

/// The JSON kind of `j` for messages ("a string", "an array", ...).
std::string_view JsonKind(const Json& j);
ReadResult Expected(std::string_view what, const Json& got);
/// The registered name of a component type, for messages.
std::string_view ComponentTypeName(const std::type_info& type);
/// The component of `type` on the object with scene id `id` (errors name the id and the type).
ReadResult ResolveComponent(const Json& j, const ReadContext& ctx, const std::type_info& type,
                            const std::function<Component*(GameObject&)>& pick, Component*& out);

/// The largest magnitude of a number in a scene: positions and sizes in metres, rotations in
/// degrees, speeds, forces, times. A city is a few kilometres across, and at a million a float
/// still resolves 6 cm, so nothing within it overflows in the physics engine or loses its meaning;
/// 1e308, infinite as a float, is refused where it was written instead of reaching Box2D.
inline constexpr double kMaxSceneNumber = 1e6;

/// A finite number within ±kMaxSceneNumber.
inline ReadResult ReadSceneNumber(const Json& j, double& out) {
    if (!j.is_number()) return Expected("a number", j);
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > kMaxSceneNumber)
        return JsonError{"", j.dump() + " is outside the range of scene numbers, -1000000 to 1000000"};
    out = v;
    return {};
}

template <class T>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static ReadResult Read(const Json& j, bool& out, const ReadContext&) {
        if (!j.is_boolean()) return Expected("a boolean", j);
        out = j.get<bool>();
        return {};
    }
    static FieldValue ToValue(bool v) { return {v}; }
};

template <>
struct FieldCodec<int> {
    static ReadResult Read(const Json& j, int& out, const ReadContext&) {
        if (!j.is_number_integer()) return Expected("an integer", j);
        const auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return JsonError{"", "integer " + j.dump() + " is outside the 32-bit range"};
        out = static_cast<int>(v);
        return {};
    }
    static FieldValue ToValue(int v) { return {v}; }
};

template <>
struct FieldCodec<float> {
    static ReadResult Read(const Json& j, float& out, const ReadContext&) {
        double v = 0;
        if (auto err = ReadSceneNumber(j, v)) return err;
        out = static_cast<float>(v);
        return {};
    }
    static FieldValue ToValue(float v) { return {static_cast<double>(v)}; }
};

template <>
struct FieldCodec<double> {
    static ReadResult Read(const Json& j, double& out, const ReadContext&) { return ReadSceneNumber(j, out); }
    static FieldValue ToValue(double v) { return {v}; }
};

template <>
struct FieldCodec<std::string> {
    static ReadResult Read(const Json& j, std::string& out, const ReadContext&) {
        if (!j.is_string()) return Expected("a string", j);
        out = j.get<std::string>();
        return {};
    }
    static FieldValue ToValue(const std::string& v) { return {v}; }
};

template <>
struct FieldCodec<Vec2> {
    static ReadResult Read(const Json& j, Vec2& out, const ReadContext&) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return Expected("an [x, y] pair of numbers", j);
        double xy[2] = {0, 0};
        for (std::size_t i = 0; i < 2; ++i)
            if (auto err = ReadSceneNumber(j[i], xy[i]))
                return JsonError{"[" + std::to_string(i) + "]", err->message};
        out = {static_cast<float>(xy[0]), static_cast<float>(xy[1])};
        return {};
    }
    static FieldValue ToValue(Vec2 v) {
        return {FieldValue::Array{FieldValue{static_cast<double>(v.x)}, FieldValue{static_cast<double>(v.y)}}};
    }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static ReadResult Read(const Json& j, Ref<GameObject>& out, const ReadContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return {};
        }
        if (!j.is_string()) return Expected("an object id (string) or null", j);
        GameObject* target = ctx.resolve(j.get<std::string>());
        if (!target) return JsonError{"", "unknown id \"" + j.get<std::string>() + "\""};
        out = target;
        return {};
    }
    static FieldValue ToValue(const Ref<GameObject>& v) { return {v}; }
};

template <class C>
    requires std::is_base_of_v<Component, C>
struct FieldCodec<Ref<C>> {
    static ReadResult Read(const Json& j, Ref<C>& out, const ReadContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return {};
        }
        Component* found = nullptr;
        if (auto err = ResolveComponent(j, ctx, typeid(C),
                                        [](GameObject& o) -> Component* { return o.GetComponent<C>(); }, found))
            return err;
        out = static_cast<C*>(found);
        return {};
    }
    static FieldValue ToValue(const Ref<C>& v) { return {Ref<Component>(v.Get())}; }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static ReadResult Read(const Json& j, std::vector<E>& out, const ReadContext& ctx) {
        if (!j.is_array()) return Expected("an array", j);
        std::vector<E> items(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (auto err = ReadElement(j[i], items[i], ctx, i)) return err;
        }
        out = std::move(items);
        return {};
    }
    /// Sets element `i`, which must exist.
    static ReadResult ReadAt(const Json& j, std::vector<E>& out, std::size_t i, const ReadContext& ctx) {
        if (i >= out.size())
            return JsonError{"[" + std::to_string(i) + "]",
                             "index " + std::to_string(i) + " is outside the array of " + std::to_string(out.size())};
        E item = out[i];
        if (auto err = ReadElement(j, item, ctx, i)) return err;
        out[i] = std::move(item);
        return {};
    }
    static FieldValue ToValue(const std::vector<E>& v) {
        FieldValue::Array items;
        items.reserve(v.size());
        for (const E& e : v) items.push_back(FieldCodec<E>::ToValue(e));
        return {std::move(items)};
    }

private:
    static ReadResult ReadElement(const Json& j, E& item, const ReadContext& ctx, std::size_t i) {
        if (auto err = FieldCodec<E>::Read(j, item, ctx)) {
            err->path = "[" + std::to_string(i) + "]" + err->path;
            return err;
        }
        return {};
    }
};

}  // namespace rr
