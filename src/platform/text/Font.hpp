#pragma once
// One font face opened at one size. Sizes and measurements are in pixels of the canvas the text
// is laid out on (1920×1080 for the game's UI): the font is opened at 72 dpi, so a size of 32
// gives an em of 32 pixels. Fonts are opened and owned by FontLibrary; callers hold pointers to
// them, which stay valid until the program ends.

#include <memory>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace rr {

class Font {
public:
    /// Takes ownership of an open SDL_ttf font (`handle` is a TTF_Font*).
    Font(std::string name, int size, void* handle);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return m_name; }
    int Size() const { return m_size; }

    /// The advance width of `utf8` drawn on one line, kerning included; 0 for an empty string
    /// or text the font cannot measure.
    int Width(std::string_view utf8) const;
    /// `utf8` on one line in white, antialiased, on a transparent background: a new 32-bit surface
    /// that the caller frees with SDL_FreeSurface, its top the font's ascent above the baseline.
    /// nullptr for an empty string or text the font cannot draw.
    SDL_Surface* RenderLine(std::string_view utf8) const;
    /// The distance from one baseline to the next.
    int LineHeight() const { return m_lineHeight; }
    /// Height above the baseline of the tallest glyph.
    int Ascent() const { return m_ascent; }

private:
    struct Handle;

    std::string m_name;
    int m_size;
    int m_lineHeight = 0;
    int m_ascent = 0;
    std::unique_ptr<Handle> m_handle;
    mutable std::string m_scratch;  // NUL-terminated copy for SDL_ttf; reused to avoid allocation
};

}  // namespace rr
