/*
 * Registers TextField with the component registry and adds three fields whose values come from its
 * layout and which refuse to be written.
 */
#include "platform/text/TextComponents.hpp"

#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/text/TextField.hpp"

namespace rr {
namespace {

/// A field that play scripts and inspection read; scenes and `set` cannot write it.
template <class V>
FieldInfo ReadOnly(std::string name, V (*get)(const TextField&)) {
    FieldInfo f;
    f.name = name;
    // The cast is unchecked, so such a field may be added only to the TextField type.
    f.get = [get](const Component& c) {
        return FieldCodec<V>::ToValue(get(static_cast<const TextField&>(c)));
    };
    // The name is captured by value because the function outlives this call. Each write returns an
    // error and leaves the component untouched.
    f.set = [name](Component&, const Json&, const ReadContext&) -> ReadResult {
        return JsonError{"", name + " is computed by the layout and cannot be set"};
    };
    return f;
}

}  // namespace

void RegisterTextComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // Makes a repeated call harmless: the type and its fields are added once.
    if (registry.Find(typeid(TextField))) return;
    ComponentType& type = registry.Register<TextField>("TextField");
    type.AddField(ReadOnly<int>("lineCount", [](const TextField& f) { return f.LineCount(); }));
    type.AddField(ReadOnly<float>("preferredWidth", [](const TextField& f) { return f.PreferredWidth(); }));
    type.AddField(ReadOnly<float>("preferredHeight", [](const TextField& f) { return f.PreferredHeight(); }));
}

}  // namespace rr
