#pragma once
// The engine's log: plain lines and error lines, written exactly as the game gives them, to the
// console, to a file in the data directory and to a capture that the tests and play scripts read.
//
// The file is flushed at the end of every frame, on pause and on quit, and at once after an error
// line, so a crash loses at most a frame of plain lines. The capture keeps the most recent lines
// only (at least kKeptLines), with positions that count every line since it was cleared.

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace rr {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    /// Lines the capture keeps at least, however long the app runs.
    static constexpr std::size_t kKeptLines = 10000;
    /// The file's size at which it is renamed FILE.1 (replacing the one before) and a new FILE is
    /// started: the log keeps about the last one to two megabytes, however long the game is played.
    static constexpr std::size_t kFileCapBytes = std::size_t{1} << 20;

    /// Writes a plain line (stdout).
    static void Info(std::string_view line);
    /// Writes an error line (stderr); the file is flushed at once.
    static void Error(std::string_view line);

    /// Where lines go besides the capture. Console output is on by default.
    static void SetConsole(bool on);
    /// Appends every later line to `file` (created if needed; a FIFO, a device or a symbolic link
    /// in its place is left alone and no file is written); an empty path closes it.
    static void SetFile(const std::filesystem::path& file);
    /// Writes what the file has buffered.
    static void Flush();

    /// The position the next line will have.
    static std::size_t Position();
    /// The kept lines from `position` on.
    static std::span<const LogLine> Since(std::size_t position);
    /// Every kept line, oldest first.
    static std::span<const LogLine> Captured();
    /// Forgets the captured lines; positions start again at 0.
    static void ClearCapture();
};

}  // namespace rr
