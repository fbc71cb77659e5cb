#pragma once
// The lines a text breaks into in a box, measured with a real font. SDL_ttf measures one line at
// a time, so the breaking is done here: words are added to a line while the line, measured as a
// whole (kerning included), still fits the box width; a word wider than the box on its own is
// broken between characters. A newline always starts a new line. Spaces at a break belong to
// neither line.
//
// A layout is cached: Update recomputes only when the font, the text or the settings differ
// from the last ones, so a text that does not change costs a comparison per read.
//
// All sizes are pixels of the canvas (see Font).

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Font;

/// What happens to lines below the bottom of the box.
enum class OverflowMode {
    Overflow,  ///< they are kept and run past the box
    Truncate,  ///< they are dropped: only lines that fit the box's height are shown
};

struct LayoutSettings {
    static constexpr float kUnbounded = std::numeric_limits<float>::infinity();

    float boxWidth = kUnbounded;   ///< lines wrap at this width when `wordWrapping` is on
    float boxHeight = kUnbounded;  ///< lines below it are dropped under OverflowMode::Truncate
    /// On: lines break at spaces to fit `boxWidth`. Off: only newlines break, lines may run past.
    bool wordWrapping = true;
    OverflowMode overflowMode = OverflowMode::Overflow;

    bool operator==(const LayoutSettings&) const = default;
};

/// One laid-out line: a range of the text's bytes, trailing spaces excluded, and its width.
struct TextLine {
    std::size_t begin = 0;
    std::size_t length = 0;
    float width = 0.0f;
};

class TextLayout {
public:
    /// Lays `text` (UTF-8) out with `font` unless the last layout had the same font, text and
    /// settings; returns whether it laid out again. A null font gives an empty layout.
    bool Update(const Font* font, std::string_view text, const LayoutSettings& settings);
    /// Lays out again even when nothing changed.
    void Compute(const Font* font, std::string_view text, const LayoutSettings& settings);

    /// The lines shown: every line, or under Truncate those that fit the box's height.
    int LineCount() const { return static_cast<int>(m_shown); }
    std::span<const TextLine> Lines() const { return {m_lines.data(), m_shown}; }
    /// The characters of a shown line; empty when `i` is out of range.
    std::string_view LineText(std::size_t i) const;

    /// The width the text asks for: its widest line, wrapped or not as the settings say.
    float PreferredWidth() const { return m_preferredWidth; }
    /// The height the text asks for: all its lines, shown or not, one line height each.
    float PreferredHeight() const { return m_preferredHeight; }
    /// Baseline to baseline; 0 without a font.
    float LineHeight() const { return m_lineHeight; }

private:
    void Layout();
    void LayoutParagraph(std::size_t begin, std::size_t end);
    void AddLine(std::size_t begin, std::size_t end, int width);
    bool Fits(std::size_t begin, std::size_t end, int& width) const;
    std::size_t LongestFittingPrefix(std::size_t begin, std::size_t end, int& width) const;

    bool m_valid = false;
    const Font* m_font = nullptr;
    std::string m_text;
    LayoutSettings m_settings;

    std::vector<TextLine> m_lines;  // every line, shown or not
    std::size_t m_shown = 0;
    float m_preferredWidth = 0.0f;
    float m_preferredHeight = 0.0f;
    float m_lineHeight = 0.0f;
};

}  // namespace rr
