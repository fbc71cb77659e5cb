/*
 * Reports a shortcut left without an action, exposes its fields, and converts actions to and from
 * their names through kKeyActionNames.
 */
#include "platform/engine/ui/KeyShortcut.hpp"

#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"

namespace rr {

void KeyShortcut::Awake() {
    if (key == KeyAction::None)
        Log::Error("KeyShortcut on " + GetGameObject().Name() + ": no key set (one of " +
                   kKeyActionNames.Names(", ", " or ") + "); it takes no action");
}

void KeyShortcut::Describe(TypeBuilder<KeyShortcut>& t) {
    t.Field("key", &KeyShortcut::key).ReadOnly<float>("angle", [](const KeyShortcut& k) {
        return k.Angle();
    });
}

ReadResult FieldCodec<KeyAction>::Read(const Json& j, KeyAction& out, const ReadContext&) {
    if (!j.is_string()) return Expected("a key action name", j);
    const auto action = kKeyActionNames.ValueNamed(j.get<std::string>());
    // The table has no entry for None, so "none" is refused like any unknown name; an element
    // without an action leaves the field out.
    if (!action)
        return JsonError{"", "unknown key action \"" + j.get<std::string>() + "\" (" +
                                 kKeyActionNames.Names(", ", " or ") + ")"};
    out = *action;
    return {};
}

FieldValue FieldCodec<KeyAction>::ToValue(KeyAction v) {
    // None is missing from the table, so the fallback supplies its text.
    return {std::string(kKeyActionNames.NameOf(v).value_or("none"))};
}

}  // namespace rr
