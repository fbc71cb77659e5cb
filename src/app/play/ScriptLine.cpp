/*
 * Splits a line in one pass from left to right, taking a quoted run or a run of non-blanks each
 * time, so a blank or comment-only line succeeds with an empty list.
 */
#include "app/play/ScriptLine.hpp"

#include <cctype>

namespace rr::play {

Result<std::vector<std::string>> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (i < n) {
        while (i < n && isSpace(text[i])) ++i;
        if (i >= n) break;
        // `tap #id` gives two words and `tap # id` gives one.
        if (text[i] == '#' && (words.empty() || i + 1 >= n || isSpace(text[i + 1]))) break;
        std::string word;
        if (text[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                const char c = text[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash before any other character stays in the word, so a quoted a\n keeps
                // all three characters.
                if (c == '\\' && i < n && (text[i] == '"' || text[i] == '\\')) {
                    word += text[i++];
                    continue;
                }
                word += c;
            }
            if (!closed) return Fail("unterminated quote");
            // Keep the quotes' meaning: a quoted word is always a string value.
            words.push_back("\"" + word + "\"");
            continue;
        }
        while (i < n && !isSpace(text[i])) word += text[i++];
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace rr::play
