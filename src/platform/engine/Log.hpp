#pragma once
// The engine's log: plain lines and error lines, written exactly as the game gives them, to the
// console, to a file in the data directory and to a capture that the tests and play scripts read.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    /// Writes a plain line (stdout).
    static void Info(std::string_view line);
    /// Writes an error line (stderr).
    static void Error(std::string_view line);

    /// Where lines go besides the capture. Console output is on by default.
    static void SetConsole(bool on);
    /// Appends every later line to `file` (created if needed); an empty path closes it.
    static void SetFile(const std::filesystem::path& file);

    /// Every line written since start (or since ClearCapture), in order.
    static const std::vector<LogLine>& Captured();
    static void ClearCapture();
};

}  // namespace rr
