#pragma once
// Shared by the tests that write files: a fresh temporary folder per test, deterministic junk for
// damaged files, and the lines of one level captured since a point.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/base/Log.hpp"

namespace rr::test {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    /// Throws when there can be none: a test must not go on to write where an empty path points.
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "roadrules-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
        if (m_path.empty()) throw std::runtime_error("no temporary folder");
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// `size` bytes of deterministic junk (the same for the same seed, so a failure reproduces): a
/// file the game itself would never write.
inline std::string JunkBytes(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    std::uint32_t state = seed;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

/// The text of the captured lines of `level` from index `from` on.
inline std::vector<std::string> CapturedLines(LogLevel level, std::size_t from = 0) {
    std::vector<std::string> lines;
    const auto& captured = Log::Captured();
    for (std::size_t i = from; i < captured.size(); ++i)
        if (captured[i].level == level) lines.push_back(captured[i].text);
    return lines;
}

}  // namespace rr::test
