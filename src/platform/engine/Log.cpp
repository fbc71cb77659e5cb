/*
 * Sends each line through Write to up to three places: the console, an open file and the in-memory
 * capture. The settings and the capture live in one LogState, which every public call reaches
 * through State(). Spans returned by Since and Captured point into the capture's storage, so use
 * them before another line is logged or the capture is cleared.
 */
#include "platform/engine/Log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "platform/engine/RecentHistory.hpp"

namespace rr {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct LogState {
    bool console = true;
    std::unique_ptr<std::FILE, FileCloser> file;
    RecentHistory<LogLine> capture{Log::kKeptLines};
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    if (s.console) {
        std::ostream& out = level == LogLevel::Error ? std::cerr : std::cout;
        out << line << '\n';
    }
    if (s.file) {
        // The precision bounds the read, because a string_view need not end in a NUL.
        std::fprintf(s.file.get(), "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                     static_cast<int>(line.size()), line.data());
        if (level == LogLevel::Error) std::fflush(s.file.get());
    }
    s.capture.Add({level, std::string(line)});
}

// Only a regular file is appended to: opening a FIFO for writing would wait for a reader, so the
// open does not wait (O_NONBLOCK) and anything else found there is left alone (no log file).
std::FILE* OpenForAppending(const std::filesystem::path& file) {
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    struct stat info {};
    // Checking the open descriptor, not the path, tests the very file that will be written.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "a");
    // fdopen takes over the descriptor only when it succeeds.
    if (!f) ::close(fd);
    return f;
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }
void Log::SetConsole(bool on) { State().console = on; }

void Log::SetFile(const std::filesystem::path& file) {
    LogState& s = State();
    // Closing first writes out the old file's buffer before the same path can be opened again.
    s.file.reset();
    if (!file.empty()) s.file.reset(OpenForAppending(file));
}

void Log::Flush() {
    if (std::FILE* f = State().file.get()) std::fflush(f);
}

std::size_t Log::Position() { return State().capture.End(); }
std::span<const LogLine> Log::Since(std::size_t position) { return State().capture.Since(position); }
std::span<const LogLine> Log::Captured() { return State().capture.Kept(); }
void Log::ClearCapture() { State().capture.Clear(); }

}  // namespace rr
