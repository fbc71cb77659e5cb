/*
 * Turns a JSON array of calls into a list of operations on objects, runs that list in order, and
 * renders it as text values. Reading resolves each target id and checks component, method and
 * argument up front, so that Invoke works from stored pointers and a typed argument. A call with
 * no component type means SetActive on the object itself; reading, invoking and rendering all
 * depend on that convention.
 */
#include "platform/engine/core/EventList.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"

namespace rr {
namespace {

// An empty result means success. Error paths are relative to this one call, and an empty path
// blames the call as a whole.
ReadResult ReadCall(const Json& j, EventCall& call, const ReadContext& ctx) {
    if (!j.is_object()) return Expected("a call {\"target\", \"component\", \"method\"}", j);
    for (const auto& [key, value] : j.items()) {
        if (key != "target" && key != "component" && key != "method" && key != "arg")
            return JsonError{"." + key, "unknown key \"" + key + "\" in a call"};
    }
    for (const char* key : {"target", "component", "method"}) {
        if (!j.contains(key)) return JsonError{"", std::string("call is missing \"") + key + "\""};
        if (!j[key].is_string()) return JsonError{std::string(".") + key, std::string(Expected("a string", j[key])->message)};
    }
    const std::string target = j["target"].get<std::string>();
    GameObject* object = ctx.resolve(target);
    if (!object) return JsonError{".target", "unknown id \"" + target + "\""};
    call.target = object;

    const std::string typeName = j["component"].get<std::string>();
    const std::string method = j["method"].get<std::string>();
    ArgKind kind = ArgKind::None;
    // Leaves `call.component` and `call.operation` unset, which is how Invoke and ToValue
    // recognise SetActive.
    if (typeName == "GameObject") {
        if (method != "SetActive") return JsonError{".method", "GameObject has no operation \"" + method + "\""};
        kind = ArgKind::Bool;
    } else {
        const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
        if (!type) return JsonError{".component", "unknown component type \"" + typeName + "\""};
        const OperationInfo* op = type->FindOperation(method);
        if (!op) return JsonError{".method", typeName + " has no operation \"" + method + "\""};
        if (!object->GetComponent(typeName))
            return JsonError{".component", "object \"" + target + "\" has no " + typeName + " component"};
        call.component = type;
        call.operation = op;
        kind = op->arg;
    }

    if (kind == ArgKind::None) {
        // Only the key's presence counts, so even a null "arg" is refused.
        if (j.contains("arg")) return JsonError{".arg", method + " takes no argument"};
        return {};
    }
    if (!j.contains("arg")) return JsonError{"", method + " needs " + std::string(ArgKindName(kind)) + " \"arg\""};
    auto arg = ArgFromJson(j["arg"], kind);
    if (!arg) return JsonError{".arg", method + " takes " + std::string(ArgKindName(kind)) + ", got " + std::string(JsonKind(j["arg"]))};
    call.arg = std::move(*arg);
    return {};
}

}  // namespace

void EventList::Invoke() const {
    for (const EventCall& call : m_calls) {
        GameObject* target = call.target.Get();
        if (!target) {
            Log::Error("event list: the target of a call is gone");
            continue;
        }
        if (!call.component) {
            // ReadCall requests a Bool argument for these calls; std::get throws if the variant
            // holds another type.
            target->SetActive(std::get<bool>(call.arg));
            continue;
        }
        // Looked up afresh on each run, since the component found while reading may have been
        // removed since.
        Component* component = target->GetComponent(call.component->Name());
        if (!component) {
            Log::Error("event list: " + target->Name() + " has no " + call.component->Name());
            continue;
        }
        call.operation->call(*component, call.arg);
    }
}

ReadResult FieldCodec<EventList>::Read(const Json& j, EventList& out, const ReadContext& ctx) {
    if (!j.is_array()) return Expected("an array of calls", j);
    std::vector<EventCall> calls(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (auto err = ReadCall(j[i], calls[i], ctx)) {
            // Puts the call's index before its own path: a bad method in the second call turns
            // ".method" into "[1].method".
            err->path = "[" + std::to_string(i) + "]" + err->path;
            return err;
        }
    }
    // Assigned only once every call has been read, so a failure leaves `out` as it was.
    out = EventList(std::move(calls));
    return {};
}

FieldValue FieldCodec<EventList>::ToValue(const EventList& v) {
    FieldValue::Array items;
    // Gives one "Type.Method" string per call, such as "GameObject.SetActive"; target and argument
    // are left out.
    for (const EventCall& call : v.Calls())
        items.push_back(FieldValue{(call.component ? call.component->Name() : std::string("GameObject")) + "." +
                                   (call.operation ? call.operation->name : std::string("SetActive"))});
    return {std::move(items)};
}

}  // namespace rr
