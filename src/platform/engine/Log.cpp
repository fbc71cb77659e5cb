#include "platform/engine/Log.hpp"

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
        std::fprintf(s.file.get(), "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                     static_cast<int>(line.size()), line.data());
        if (level == LogLevel::Error) std::fflush(s.file.get());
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
    if (!file.empty()) s.file.reset(std::fopen(file.c_str(), "a"));
}

void Log::Flush() {
    if (std::FILE* f = State().file.get()) std::fflush(f);
}

std::size_t Log::Position() { return State().capture.End(); }
std::span<const LogLine> Log::Since(std::size_t position) { return State().capture.Since(position); }
std::span<const LogLine> Log::Captured() { return State().capture.Kept(); }
void Log::ClearCapture() { State().capture.Clear(); }

}  // namespace rr
