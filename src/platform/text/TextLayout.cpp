#include "platform/text/TextLayout.hpp"

#include <algorithm>
#include <cmath>

#include "platform/text/Font.hpp"

namespace rr {
namespace {

// Longer than any line of a box the game uses, so ordinary lines are measured once.
constexpr std::size_t kProbeBytes = 256;

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

}  // namespace

bool TextLayout::Update(const Font* font, std::string_view text, const LayoutSettings& settings) {
    if (m_valid && font == m_font && settings == m_settings && text == m_text) return false;
    Compute(font, text, settings);
    return true;
}

void TextLayout::Compute(const Font* font, std::string_view text, const LayoutSettings& settings) {
    m_font = font;
    m_text.assign(text);
    m_settings = settings;
    m_valid = true;
    Layout();
}

std::string_view TextLayout::LineText(std::size_t i) const {
    if (i >= m_shown) return {};
    return std::string_view(m_text).substr(m_lines[i].begin, m_lines[i].length);
}

void TextLayout::Layout() {
    m_lines.clear();
    m_shown = 0;
    m_preferredWidth = 0.0f;
    m_preferredHeight = 0.0f;
    m_lineHeight = m_font ? static_cast<float>(m_font->LineHeight()) : 0.0f;
    if (!m_font || m_text.empty()) return;

    std::size_t begin = 0;
    while (true) {
        const std::size_t newline = m_text.find('\n', begin);
        std::size_t end = newline == std::string::npos ? m_text.size() : newline;
        const std::size_t next = end + 1;
        if (end > begin && m_text[end - 1] == '\r') --end;
        LayoutParagraph(begin, end);
        if (newline == std::string::npos) break;
        begin = next;
    }

    for (const TextLine& line : m_lines) m_preferredWidth = std::max(m_preferredWidth, line.width);
    m_preferredHeight = static_cast<float>(m_lines.size()) * m_lineHeight;
    m_shown = m_lines.size();
    if (m_settings.overflowMode == OverflowMode::Truncate && m_lineHeight > 0.0f) {
        // Whole lines only: a line whose bottom is below the box is not shown.
        const float fitting = std::floor(std::max(0.0f, m_settings.boxHeight) / m_lineHeight + 1e-4f);
        if (fitting < static_cast<float>(m_shown)) m_shown = static_cast<std::size_t>(fitting);
    }
}

void TextLayout::LayoutParagraph(std::size_t begin, std::size_t end) {
    std::size_t contentEnd = end;
    while (contentEnd > begin && IsSpace(m_text[contentEnd - 1])) --contentEnd;
    if (!m_settings.wordWrapping || m_settings.boxWidth == LayoutSettings::kUnbounded ||
        contentEnd == begin) {
        AddLine(begin, contentEnd, m_font->Width(std::string_view(m_text).substr(begin, contentEnd - begin)));
        return;
    }

    std::size_t lineStart = begin;
    std::size_t scannedWordEnd = begin;  // the end of the last word found
    while (lineStart < contentEnd) {
        std::size_t lineEnd = lineStart;  // end of the words placed on this line
        int lineWidth = 0;
        std::size_t cursor = lineStart;
        std::size_t nextStart = contentEnd;
        while (cursor < contentEnd) {
            std::size_t wordStart = cursor;
            while (wordStart < contentEnd && IsSpace(m_text[wordStart])) ++wordStart;
            // Positions only move forward, so a word broken over lines is scanned once.
            std::size_t wordEnd = wordStart < scannedWordEnd ? scannedWordEnd : wordStart;
            while (wordEnd < contentEnd && !IsSpace(m_text[wordEnd])) ++wordEnd;
            scannedWordEnd = wordEnd;
            int width = 0;
            if (Fits(lineStart, wordEnd, width)) {
                lineEnd = wordEnd;
                lineWidth = width;
                cursor = wordEnd;
                continue;
            }
            if (lineEnd == lineStart) {
                // Not even the first word fits: it is broken where the box ends.
                lineEnd = LongestFittingPrefix(lineStart, wordEnd, lineWidth);
                nextStart = lineEnd;
            } else {
                nextStart = wordStart;
            }
            break;
        }
        AddLine(lineStart, lineEnd, lineWidth);
        while (nextStart < contentEnd && IsSpace(m_text[nextStart]))
            ++nextStart;  // no line starts at a break's spaces
        lineStart = nextStart;
    }
}

void TextLayout::AddLine(std::size_t begin, std::size_t end, int width) {
    m_lines.push_back({begin, end - begin, static_cast<float>(width)});
}

bool TextLayout::Fits(std::size_t begin, std::size_t end, int& width) const {
    const float limit = m_settings.boxWidth + 1e-3f;
    // A long range is tried on doubling prefixes first: once one is too wide, so is the range,
    // and a paragraph without spaces is not measured whole again for each of its lines.
    for (std::size_t length = kProbeBytes; begin + length < end; length *= 2) {
        while (begin + length < end && IsContinuationByte(m_text[begin + length])) ++length;
        if (begin + length >= end) break;
        width = m_font->Width(std::string_view(m_text).substr(begin, length));
        if (static_cast<float>(width) > limit) return false;
    }
    width = m_font->Width(std::string_view(m_text).substr(begin, end - begin));
    return static_cast<float>(width) <= limit;
}

std::size_t TextLayout::LongestFittingPrefix(std::size_t begin, std::size_t end, int& width) const {
    // Character boundaries after `begin`, gathered in doubling runs until one does not fit (the
    // whole range is known not to), so a very long word costs little more than its line. The
    // first boundary is taken even if it does not fit: every line holds at least one character.
    auto nextStop = [&](std::size_t from) {
        std::size_t i = from + 1;
        while (i < end && IsContinuationByte(m_text[i])) ++i;
        return i;
    };
    std::vector<std::size_t> stops{nextStop(begin)};
    int w = 0;
    while (stops.back() < end) {
        const std::size_t target = stops.size() * 2;
        while (stops.size() < target && stops.back() < end) stops.push_back(nextStop(stops.back()));
        if (!Fits(begin, stops.back(), w)) break;
    }
    std::size_t lo = 0;                 // stops[lo] is taken
    std::size_t hi = stops.size() - 1;  // stops[hi] does not fit, unless it is the first
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (Fits(begin, stops[mid], w))
            lo = mid;
        else
            hi = mid;
    }
    width = m_font->Width(std::string_view(m_text).substr(begin, stops[lo] - begin));
    return stops[lo];
}

}  // namespace rr
