/*
 * Binds the UI components' fields and operations to names, runs their clicks and pointer events,
 * and reads the JSON of trigger entries and animator parameters. Button::Click and
 * EventTrigger::Send both do nothing unless the component is active and enabled. Both JSON readers
 * fill a local value and assign it at the end, so a failed read leaves the previous value
 * untouched.
 */
#include "platform/engine/ui/UiComponents.hpp"

#include "platform/engine/core/GameObject.hpp"

namespace rr {

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchor", &RectTransform::anchor)
        .Field("position", &RectTransform::position)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("referenceSize", &Canvas::referenceSize);
}

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("color", &Text::color);
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("size", &Image::size)
        .Field("tile", &Image::tile);
}

// True means the click was accepted, even if onClick holds no calls.
bool Button::Click() {
    if (!IsActiveAndEnabled() || !interactable) return false;
    onClick.Invoke();
    return true;
}

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .ReadOnly<bool>("pressed", [](const Button& b) { return b.IsPressed(); })
        .Op("Click", &Button::Click);
}

void EventTrigger::Send(const std::string& eventID) {
    if (!IsActiveAndEnabled()) return;
    // The count changes before the callbacks run, so a callback that reads `pressed` sees the new
    // state. With two fingers down and one lifted the count goes 1, 2, 1 and the control stays
    // pressed.
    if (eventID == "PointerDown") ++m_held;
    // OnDisable sets the count to 0 while a finger may still be down; the guard keeps its late
    // release from making the count negative.
    if (eventID == "PointerUp" && m_held > 0) --m_held;
    for (const Entry& e : triggers)
        if (e.eventID == eventID) e.callback.Invoke();
}

void EventTrigger::Describe(TypeBuilder<EventTrigger>& t) {
    t.Field("triggers", &EventTrigger::triggers)
        .Op("Send", &EventTrigger::Send)
        .ReadOnly<bool>("pressed", [](const EventTrigger& e) { return e.IsPressed(); });
}

// Looks the name up with find, so asking for an unknown parameter gives false and does not add it.
bool Animator::GetBool(const std::string& name) const {
    auto it = parameters.find(name);
    return it != parameters.end() && it->second;
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("parameters", &Animator::parameters);
}

ReadResult FieldCodec<EventTrigger::Entry>::Read(const Json& j, EventTrigger::Entry& out,
                                                 const ReadContext& ctx) {
    static const char* const kEvents[] = {"PointerDown", "PointerUp", "PointerClick", "PointerEnter",
                                          "PointerExit"};
    if (!j.is_object() || !j.contains("eventID") || !j["eventID"].is_string())
        return Expected("an entry {\"eventID\": ..., \"callback\": [...]}", j);
    const std::string id = j["eventID"].get<std::string>();
    if (std::none_of(std::begin(kEvents), std::end(kEvents), [&](const char* e) { return id == e; }))
        return JsonError{".eventID", "unknown pointer event \"" + id + "\""};
    // A misspelt key such as "calback" is an error here; otherwise the entry would load with no
    // calls and give no sign of it.
    for (const auto& [key, value] : j.items())
        if (key != "eventID" && key != "callback")
            return JsonError{"." + key, "unknown key \"" + key + "\" of an entry"};
    EventTrigger::Entry entry;
    entry.eventID = id;
    // The callback may be left out; the entry then keeps an empty list.
    if (j.contains("callback")) {
        if (auto err = FieldCodec<EventList>::Read(j["callback"], entry.callback, ctx)) {
            // The nested reader's path starts at the callback, so the key is put in front to make
            // it start at the entry.
            err->path = ".callback" + err->path;
            return err;
        }
    }
    out = std::move(entry);
    return {};
}

ReadResult FieldCodec<std::map<std::string, bool>>::Read(const Json& j, std::map<std::string, bool>& out,
                                                         const ReadContext&) {
    if (!j.is_object()) return Expected("an object of bool parameters", j);
    std::map<std::string, bool> values;
    for (const auto& [key, value] : j.items()) {
        if (!value.is_boolean()) return JsonError{"." + key, "expected a boolean"};
        values[key] = value.get<bool>();
    }
    // Replaces the whole map: parameters missing from the JSON do not survive from the old value.
    out = std::move(values);
    return {};
}

FieldValue FieldCodec<std::map<std::string, bool>>::ToValue(const std::map<std::string, bool>& m) {
    // Reads as the names of the parameters that are on, in name order.
    FieldValue::Array on;
    // The map iterates in key order, so Gone and Come both on give Come, Gone; a parameter that is
    // off is left out.
    for (const auto& [name, value] : m)
        if (value) on.push_back(FieldValue{name});
    return {std::move(on)};
}

}  // namespace rr
