/*
 * Feeds the string and font size of the object's Text, the box of its RectTransform and this
 * component's own settings into a cached TextLayout. Getters fall back to a default when the
 * component they read is missing, while setters add it first. No setter has to mark the layout
 * stale, because CurrentLayout hands the current inputs to Update at each read and Update compares
 * them.
 */
#include "platform/text/TextField.hpp"

#include "platform/engine/core/GameObject.hpp"

namespace rr {
namespace {

// GetText returns a reference, so its fallback must outlive the call; a local string would dangle.
const std::string kNoText;

}  // namespace

void TextField::Awake() {
    if (!GetGameObject().GetComponent<Text>()) GetGameObject().AddComponent<Text>();
}

const std::string& TextField::GetText() const {
    const Text* text = GetGameObject().GetComponent<Text>();
    return text ? text->text : kNoText;
}

void TextField::SetText(std::string text) {
    Text* t = GetGameObject().GetComponent<Text>();
    if (!t) t = &GetGameObject().AddComponent<Text>();
    t->text = std::move(text);
}

int TextField::FontSize() const {
    const Text* text = GetGameObject().GetComponent<Text>();
    return text ? text->fontSize : 0;
}

void TextField::SetFontSize(int size) {
    Text* t = GetGameObject().GetComponent<Text>();
    if (!t) t = &GetGameObject().AddComponent<Text>();
    t->fontSize = size;
}

Vec2 TextField::BoxSize() const {
    if (const RectTransform* rect = GetGameObject().GetComponent<RectTransform>()) return rect->sizeDelta;
    return {LayoutSettings::kUnbounded, LayoutSettings::kUnbounded};
}

void TextField::SetBoxSize(Vec2 size) {
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect) rect = &GetGameObject().AddComponent<RectTransform>();
    rect->sizeDelta = size;
}

void TextField::ForceLayout() {
    m_layout.Compute(CurrentFont(), GetText(), Settings());
}

LayoutSettings TextField::Settings() const {
    const Vec2 box = BoxSize();
    return {box.x, box.y, wordWrapping, overflowMode};
}

const Font* TextField::CurrentFont() const {
    const int size = FontSize();
    // A Text may itself hold size 0, so the size alone does not prove that it is missing. The null
    // font makes the layout empty.
    if (size == 0 && !GetGameObject().GetComponent<Text>()) return nullptr;  // nothing to lay out
    return FontLibrary::Instance().Get(font, size);
}

const TextLayout& TextField::CurrentLayout() const {
    // This works in a const method because m_layout is mutable. The reference shows later
    // recomputations too.
    m_layout.Update(CurrentFont(), GetText(), Settings());
    return m_layout;
}

void TextField::Describe(TypeBuilder<TextField>& t) {
    t.Field("font", &TextField::font)
        .Field("wordWrapping", &TextField::wordWrapping)
        .Field("overflowMode", &TextField::overflowMode)
        .Op("ForceLayout", &TextField::ForceLayout);
}

// On a value that is neither name, `out` keeps what it held.
ReadResult FieldCodec<OverflowMode>::Read(const Json& j, OverflowMode& out, const ReadContext&) {
    if (j == "Overflow")
        out = OverflowMode::Overflow;
    else if (j == "Truncate")
        out = OverflowMode::Truncate;
    else
        return Expected("\"Overflow\" or \"Truncate\"", j);
    return {};
}

FieldValue FieldCodec<OverflowMode>::ToValue(OverflowMode mode) {
    return {std::string(mode == OverflowMode::Truncate ? "Truncate" : "Overflow")};
}

}  // namespace rr
