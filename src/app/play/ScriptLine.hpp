#pragma once
// One line of a play script, split into words: arguments with spaces go in double quotes
// (\" and \\ escape inside them); "#" followed by a space, or at the start of a line, begins a
// comment, while "#id" is a word.

#include <string>
#include <vector>

#include "platform/engine/base/Result.hpp"

namespace rr::play {

struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;
};

/// Splits `text` into words; fails with the reason for an unterminated quote.
Result<std::vector<std::string>> SplitWords(const std::string& text);

}  // namespace rr::play
