#pragma once
// What the engine knows about a component type by name: how to create it, its fields (set from
// scene JSON, read for inspection), its public operations (called by buttons, event lists, delayed
// calls and play scripts) and its static fields.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/core/Component.hpp"
#include "platform/engine/core/FieldCodec.hpp"
#include "platform/engine/core/OperationArg.hpp"

namespace rr {

struct FieldInfo {
    std::string name;
    std::function<FieldValue(const Component&)> get;
    std::function<ReadResult(Component&, const Json&, const ReadContext&)> set;
    /// Sets one element of an array field; empty for other fields.
    std::function<ReadResult(Component&, std::size_t, const Json&, const ReadContext&)> setAt;
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    /// Calls the operation; the argument has already been checked against `arg`.
    std::function<void(Component&, const OperationArg&)> call;
};

struct StaticFieldInfo {
    std::string name;
    std::function<FieldValue()> get;
    std::function<ReadResult(const Json&, const ReadContext&)> set;
};

template <class V>
StaticFieldInfo MakeStaticField(std::string name, V* variable) {
    return {std::move(name), [variable] { return FieldCodec<V>::ToValue(*variable); },
            [variable](const Json& j, const ReadContext& ctx) { return FieldCodec<V>::Read(j, *variable, ctx); }};
}

/// A static whose variable is found anew at each read and write: `where` gives the one in use now
/// (a field of the running engine's service, which a new game replaces).
template <class V>
StaticFieldInfo MakeStaticField(std::string name, V& (*where)()) {
    return {std::move(name), [where] { return FieldCodec<V>::ToValue(where()); },
            [where](const Json& j, const ReadContext& ctx) { return FieldCodec<V>::Read(j, where(), ctx); }};
}

class ComponentType {
public:
    ComponentType(std::string name, const std::type_info& cppType, std::function<std::unique_ptr<Component>()> create,
                  bool overridesUpdate)
        : m_name(std::move(name)), m_cppType(&cppType), m_create(std::move(create)), m_overridesUpdate(overridesUpdate) {}

    const std::string& Name() const { return m_name; }
    const std::type_info& CppType() const { return *m_cppType; }
    bool OverridesUpdate() const { return m_overridesUpdate; }
    std::unique_ptr<Component> Create() const { return m_create(); }

    const FieldInfo* FindField(std::string_view name) const;
    const OperationInfo* FindOperation(std::string_view name) const;
    const std::vector<FieldInfo>& Fields() const { return m_fields; }

    void AddField(FieldInfo f) { m_fields.push_back(std::move(f)); }
    void AddOperation(OperationInfo op) { m_operations.push_back(std::move(op)); }

private:
    std::string m_name;
    const std::type_info* m_cppType;
    std::function<std::unique_ptr<Component>()> m_create;
    bool m_overridesUpdate;
    std::vector<FieldInfo> m_fields;
    std::vector<OperationInfo> m_operations;
};

/// Registers a static field under a type name (see ComponentRegistry::FindStatic).
void AddStaticField(const std::string& typeName, StaticFieldInfo field);

namespace detail {
template <class A>
struct ArgTraits;
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int From(const OperationArg& a) { return std::get<int>(a); }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float From(const OperationArg& a) { return std::get<float>(a); }
};
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool From(const OperationArg& a) { return std::get<bool>(a); }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static const std::string& From(const OperationArg& a) { return std::get<std::string>(a); }
};
/// Calls `r` as a routine of `c` when an operation returns one.
void StartReturnedRoutine(Component& c, Routine r);
}  // namespace detail

/// Describes a component type `T`: `static void Describe(TypeBuilder<T>& t)` in each component,
/// listing `t.Field(...)`, `t.Op(...)` and `t.Static(...)`.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : m_type(type) {}

    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.get = [member](const Component& c) { return FieldCodec<V>::ToValue(static_cast<const T&>(c).*member); };
        f.set = [member](Component& c, const Json& j, const ReadContext& ctx) {
            return FieldCodec<V>::Read(j, static_cast<T&>(c).*member, ctx);
        };
        if constexpr (requires(V& v) { FieldCodec<V>::ReadAt(Json{}, v, std::size_t{}, ReadContext{}); }) {
            f.setAt = [member](Component& c, std::size_t i, const Json& j, const ReadContext& ctx) {
                return FieldCodec<V>::ReadAt(j, static_cast<T&>(c).*member, i, ctx);
            };
        }
        m_type.AddField(std::move(f));
        return *this;
    }

    /// A field read and written through functions (when setting it must do more than store).
    template <class V, class Get, class Set>
    TypeBuilder& Property(std::string name, Get get, Set set) {
        FieldInfo f;
        f.name = std::move(name);
        f.get = [get](const Component& c) { return FieldCodec<V>::ToValue(get(static_cast<const T&>(c))); };
        f.set = [set](Component& c, const Json& j, const ReadContext& ctx) -> ReadResult {
            V v{};
            if (auto err = FieldCodec<V>::Read(j, v, ctx)) return err;
            set(static_cast<T&>(c), v);
            return {};
        };
        m_type.AddField(std::move(f));
        return *this;
    }

    /// A field that inspection and play scripts read but scenes and `set` cannot write: state the
    /// component keeps itself. `get` takes the component and returns a `V`.
    template <class V, class Get>
    TypeBuilder& ReadOnly(std::string name, Get get) {
        FieldInfo f;
        f.name = std::move(name);
        f.get = [get](const Component& c) { return FieldCodec<V>::ToValue(get(static_cast<const T&>(c))); };
        f.set = [what = f.name](Component&, const Json&, const ReadContext&) -> ReadResult {
            return JsonError{"", what + " is the component's own state and cannot be set"};
        };
        m_type.AddField(std::move(f));
        return *this;
    }

    template <class R>
    TypeBuilder& Op(std::string name, R (T::*fn)()) {
        m_type.AddOperation({std::move(name), ArgKind::None, [fn](Component& c, const OperationArg&) {
                                 Call(c, [&] { return (static_cast<T&>(c).*fn)(); });
                             }});
        return *this;
    }
    template <class R, class A>
    TypeBuilder& Op(std::string name, R (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        m_type.AddOperation({std::move(name), detail::ArgTraits<Arg>::kind, [fn](Component& c, const OperationArg& a) {
                                 Call(c, [&] { return (static_cast<T&>(c).*fn)(detail::ArgTraits<Arg>::From(a)); });
                             }});
        return *this;
    }

    template <class V>
    TypeBuilder& Static(std::string name, V* variable) {
        AddStaticField(m_type.Name(), MakeStaticField(std::move(name), variable));
        return *this;
    }
    template <class V>
    TypeBuilder& Static(std::string name, V& (*where)()) {
        AddStaticField(m_type.Name(), MakeStaticField(std::move(name), where));
        return *this;
    }

private:
    template <class F>
    static void Call(Component& c, F&& f) {
        if constexpr (std::is_same_v<decltype(f()), Routine>)
            detail::StartReturnedRoutine(c, f());
        else
            f();
    }

    ComponentType& m_type;
};

}  // namespace rr
