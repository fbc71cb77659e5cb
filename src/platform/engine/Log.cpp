#include "platform/engine/Log.hpp"

#include <iostream>
#include <memory>

namespace rr {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct LogState {
    bool console = true;
    std::unique_ptr<std::FILE, FileCloser> file;
    std::vector<LogLine> capture;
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
        std::fflush(s.file.get());
    }
    s.capture.push_back({level, std::string(line)});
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

const std::vector<LogLine>& Log::Captured() { return State().capture; }
void Log::ClearCapture() { State().capture.clear(); }

}  // namespace rr
