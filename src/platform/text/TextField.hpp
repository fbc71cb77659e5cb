#pragma once
// A text field: the layout of the `Text` on the same object inside that object's rectangle, with
// the font, word wrapping and overflow mode that the engine's plain `Text` lacks. The `Text`
// keeps the string, the font size (pixels on the canvas) and the colour, so everything that reads
// or writes texts (scenes, play scripts, the renderer) goes on using it; the `RectTransform`'s
// `sizeDelta` is the box the text is laid out in (no rectangle: an unbounded box).
//
// The layout is computed when first read and kept until the text, the font, the size, the box or
// a setting changes; LineCount, PreferredWidth and PreferredHeight are always current when read.
// ForceLayout lays out again at once, whether or not anything changed.
//
// Adding a TextField adds a `Text` to its object if it has none.

#include <string>

#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/text/FontLibrary.hpp"
#include "platform/text/TextLayout.hpp"

namespace rr {

template <>
struct FieldCodec<OverflowMode> {
    /// "Overflow" or "Truncate".
    static ReadResult Read(const Json& j, OverflowMode& out, const ReadContext&);
    static FieldValue ToValue(OverflowMode mode);
};

class TextField : public Component {
public:
    /// The font's name, a font file without ".ttf" (see FontLibrary).
    std::string font{FontLibrary::kDefaultFont};
    /// On: lines break at spaces to fit the box's width. Off: only newlines break.
    bool wordWrapping = true;
    /// What happens to lines below the box.
    OverflowMode overflowMode = OverflowMode::Overflow;

    void Awake() override;

    /// The `Text`'s string; empty when the object has no `Text`.
    const std::string& GetText() const;
    /// Writes the `Text`'s string (adding a `Text` if there is none).
    void SetText(std::string text);
    /// The `Text`'s font size in pixels; 0 when the object has no `Text`.
    int FontSize() const;
    void SetFontSize(int size);
    /// The box the text is laid out in: the rectangle's size, unbounded sides without one.
    Vec2 BoxSize() const;
    /// Sets the rectangle's size (adding a `RectTransform` if there is none).
    void SetBoxSize(Vec2 size);

    /// Lays the text out again now.
    void ForceLayout();
    /// The lines shown after layout (see TextLayout).
    int LineCount() const { return CurrentLayout().LineCount(); }
    /// The width the text asks for in its box: its widest line, pixels.
    float PreferredWidth() const { return CurrentLayout().PreferredWidth(); }
    /// The height the text asks for: its lines times the line height, pixels.
    float PreferredHeight() const { return CurrentLayout().PreferredHeight(); }
    /// The whole layout, for drawing.
    const TextLayout& Layout() const { return CurrentLayout(); }

    /// Fields `font`, `wordWrapping`, `overflowMode` ("Overflow" or "Truncate"); operation
    /// ForceLayout. The read-only fields `lineCount`, `preferredWidth`, `preferredHeight` are
    /// added by RegisterTextComponents.
    static void Describe(TypeBuilder<TextField>& t);

    /// What the layout is computed with: the box, the wrapping and the overflow mode.
    LayoutSettings Settings() const;

private:
    const Font* CurrentFont() const;
    const TextLayout& CurrentLayout() const;

    mutable TextLayout m_layout;  // a cache: reading a layout lays it out when its inputs changed
};

}  // namespace rr
