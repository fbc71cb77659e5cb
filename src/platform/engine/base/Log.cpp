#include "platform/engine/base/Log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "platform/engine/base/RecentHistory.hpp"

namespace rr {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct LogState {
    bool console = true;
    std::unique_ptr<std::FILE, FileCloser> file;
    std::filesystem::path path;       // the file's name, for starting it again
    std::filesystem::path olderPath;  // FILE.1: the lines before the current file's
    std::size_t fileBytes = 0;        // what the file holds, its earlier contents included
    RecentHistory<LogLine> capture{Log::kKeptLines};
};

LogState& State() {
    static LogState state;
    return state;
}

// Only a regular file is appended to: opening a FIFO for writing would wait for a reader, so the
// open does not wait (O_NONBLOCK) and anything else found there is left alone (no log file), a
// symbolic link too, which would have the lines written wherever it leads (O_NOFOLLOW).
std::FILE* OpenForAppending(const std::filesystem::path& file, std::size_t& bytes) {
    const int fd = ::open(
        file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    bytes = static_cast<std::size_t>(info.st_size);
    std::FILE* f = ::fdopen(fd, "a");
    if (!f) ::close(fd);
    return f;
}

// The full file becomes FILE.1 (replacing the one before it) and the lines go on in a new FILE:
// the log never holds much more than twice its cap, however long the game is played.
void StartAnotherFile(LogState& s) {
    s.file.reset();
    s.fileBytes = 0;
    if (::rename(s.path.c_str(), s.olderPath.c_str()) != 0) return;  // no log file rather than an endless one
    s.file.reset(OpenForAppending(s.path, s.fileBytes));
}

void Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    if (s.console) {
        std::ostream& out = level == LogLevel::Error ? std::cerr : std::cout;
        out << line << '\n';
    }
    if (s.file) {
        const int written = std::fprintf(s.file.get(), "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                                         static_cast<int>(line.size()), line.data());
        if (written > 0) s.fileBytes += static_cast<std::size_t>(written);
        if (level == LogLevel::Error) std::fflush(s.file.get());
        if (s.fileBytes >= Log::kFileCapBytes) StartAnotherFile(s);
    }
    s.capture.Add({level, std::string(line)});
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }
void Log::SetConsole(bool on) { State().console = on; }

void Log::SetFile(const std::filesystem::path& file) {
    LogState& s = State();
    s.file.reset();
    s.path = file;
    s.olderPath = file;
    s.olderPath += ".1";
    s.fileBytes = 0;
    if (!file.empty()) s.file.reset(OpenForAppending(file, s.fileBytes));
    if (s.file && s.fileBytes >= Log::kFileCapBytes) StartAnotherFile(s);
}

void Log::Flush() {
    if (std::FILE* f = State().file.get()) std::fflush(f);
}

std::size_t Log::Position() { return State().capture.End(); }
std::span<const LogLine> Log::Since(std::size_t position) { return State().capture.Since(position); }
std::span<const LogLine> Log::Captured() { return State().capture.Kept(); }
void Log::ClearCapture() { State().capture.Clear(); }

}  // namespace rr
