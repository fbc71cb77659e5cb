/*
 * Wraps one SDL_ttf face, reading its metrics once at construction. Measuring and drawing share a
 * scratch buffer even though they are const, so one font must not be used from two threads at
 * once.
 */
#include "platform/text/Font.hpp"

#include <SDL_ttf.h>

namespace rr {

struct Font::Handle {
    TTF_Font* font = nullptr;
    ~Handle() {
        if (font) TTF_CloseFont(font);
    }
};

Font::Font(std::string name, int size, void* handle)
    : m_name(std::move(name)), m_size(size), m_handle(std::make_unique<Handle>()) {
    m_handle->font = static_cast<TTF_Font*>(handle);
    if (m_handle->font) {
        m_lineHeight = TTF_FontLineSkip(m_handle->font);
        m_ascent = TTF_FontAscent(m_handle->font);
    }
}

// Defaulted here, where Handle is complete, because the unique_ptr has to be able to delete it.
Font::~Font() = default;

int Font::Width(std::string_view utf8) const {
    if (utf8.empty() || !m_handle->font) return 0;
    m_scratch.assign(utf8);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(m_handle->font, m_scratch.c_str(), &w, &h) != 0) return 0;
    return w;
}

SDL_Surface* Font::RenderLine(std::string_view utf8) const {
    if (utf8.empty() || !m_handle->font) return nullptr;
    m_scratch.assign(utf8);
    return TTF_RenderUTF8_Blended(m_handle->font, m_scratch.c_str(), SDL_Color{255, 255, 255, 255});
}

}  // namespace rr
