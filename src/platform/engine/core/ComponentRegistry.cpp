/*
 * Keeps the component types and static fields that are looked up by name, and turns JSON into
 * values and values into text. Add files a type under both its name and its C++ type; the name
 * table owns the entry and the type table only points at it. Reading errors come back as a
 * ReadResult whose message is built from JsonKind and the registered type names. ArgFromJson
 * checks an operation's argument against its kind, so the operation itself can take the value
 * without looking again.
 */
#include "platform/engine/core/ComponentRegistry.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"

namespace rr {

// Linear search in which the first entry with the name wins. The result points into the list
// itself, so it goes stale when the list grows or loses an entry.
template <class List>
static auto* FindNamed(const List& list, std::string_view name) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; });
    return it == list.end() ? nullptr : &*it;
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    // The name maps compare with std::less<>, so a string_view is looked up without building a
    // string.
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second.get();
}

ComponentType* ComponentRegistry::Find(const std::type_info& type) const {
    auto it = m_byType.find(std::type_index(type));
    return it == m_byType.end() ? nullptr : it->second;
}

void ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    // Takes the raw pointer first, because `type` is empty once m_byName owns the object.
    m_byType[std::type_index(type->CppType())] = type.get();
    const std::string name = type->Name();
    m_byName[name] = std::move(type);
}

const FieldInfo* ComponentType::FindField(std::string_view name) const { return FindNamed(m_fields, name); }
const OperationInfo* ComponentType::FindOperation(std::string_view name) const { return FindNamed(m_operations, name); }

void ComponentRegistry::AddStatic(const std::string& typeName, StaticFieldInfo field) {
    auto& list = m_statics[typeName];
    // Drops an earlier field of this name, so adding it again replaces it; otherwise FindNamed
    // would keep returning the old one.
    std::erase_if(list, [&](const StaticFieldInfo& f) { return f.name == field.name; });
    list.push_back(std::move(field));
}

const StaticFieldInfo* ComponentRegistry::FindStatic(std::string_view typeName, std::string_view field) const {
    auto it = m_statics.find(typeName);
    return it == m_statics.end() ? nullptr : FindNamed(it->second, field);
}

void AddStaticField(const std::string& typeName, StaticFieldInfo field) {
    ComponentRegistry::Instance().AddStatic(typeName, std::move(field));
}

// --- field codecs ---------------------------------------------------------------------------

std::string_view JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        // Binary and discarded values end up here.
        default: return "something else";
    }
}

// Given "an integer" and the JSON value 1.5, the message is "expected an integer, got a number".
ReadResult Expected(std::string_view what, const Json& got) {
    return JsonError{"", "expected " + std::string(what) + ", got " + std::string(JsonKind(got))};
}

std::string_view ComponentTypeName(const std::type_info& type) {
    const ComponentType* t = ComponentRegistry::Instance().Find(type);
    return t ? std::string_view(t->Name()) : std::string_view("component");
}

// A null fails the string check like any other non-string, so a caller that allows null has to
// handle it before calling. `out` is untouched when the id is bad, and null when the object lacks
// the component.
ReadResult ResolveComponent(const Json& j, const ReadContext& ctx, const std::type_info& type,
                            const std::function<Component*(GameObject&)>& pick, Component*& out) {
    if (!j.is_string()) return Expected("an object id (string) or null", j);
    const std::string id = j.get<std::string>();
    GameObject* object = ctx.resolve(id);
    if (!object) return JsonError{"", "unknown id \"" + id + "\""};
    out = pick(*object);
    if (!out) return JsonError{"", "object \"" + id + "\" has no " + std::string(ComponentTypeName(type)) + " component"};
    return {};
}

// --- values and arguments -------------------------------------------------------------------

std::string Describe(const FieldValue& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            // A stream prints up to six significant digits without trailing zeros: 0.5 gives
            // "0.5", where std::to_string would give "0.500000".
            std::ostringstream out;
            out << d;
            return out.str();
        }
        // Dumping through Json adds the quotes and escapes, so a line break in the text shows as
        // \n.
        std::string operator()(const std::string& s) const { return Json(s).dump(); }
        std::string operator()(const Ref<GameObject>& r) const {
            GameObject* o = r.Get();
            return o ? "object \"" + o->Name() + "\"" : "null";
        }
        std::string operator()(const Ref<Component>& r) const {
            Component* c = r.Get();
            return c ? std::string(c->TypeName()) + " on \"" + c->GetGameObject().Name() + "\"" : "null";
        }
        // Calls Describe for each element, so nested arrays work too: 1 and 2 give "[1, 2]".
        std::string operator()(const FieldValue::Array& a) const {
            std::string out = "[";
            for (std::size_t i = 0; i < a.size(); ++i) out += (i ? ", " : "") + Describe(a[i]);
            return out + "]";
        }
    };
    return std::visit(Visitor{}, v.value);
}

std::string_view ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "an integer";
        case ArgKind::Float: return "a number";
        case ArgKind::Bool: return "a boolean";
        case ArgKind::String: return "a string";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// An empty optional means the value does not fit the kind; a monostate inside the optional is a
// valid "no argument".
std::optional<OperationArg> ArgFromJson(const Json& j, ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return j.is_null() ? std::optional<OperationArg>(std::monostate{}) : std::nullopt;
        case ArgKind::Int:
            if (!j.is_number_integer()) return std::nullopt;
            // Compares as 64-bit before narrowing: 2147483648 is refused here instead of wrapping
            // to a negative int. A float such as 2.0 has already failed the integer check.
            if (j.get<std::int64_t>() < INT32_MIN || j.get<std::int64_t>() > INT32_MAX) return std::nullopt;
            return OperationArg(j.get<int>());
        case ArgKind::Float:
            // Integers pass as well, so 2 is read as 2.0f.
            if (!j.is_number()) return std::nullopt;
            return OperationArg(j.get<float>());
        case ArgKind::Bool:
            if (!j.is_boolean()) return std::nullopt;
            return OperationArg(j.get<bool>());
        case ArgKind::String:
            if (!j.is_string()) return std::nullopt;
            return OperationArg(j.get<std::string>());
    }
    return std::nullopt;
}

}  // namespace rr
