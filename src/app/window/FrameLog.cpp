/*
 * Writes one text line per presented frame, giving its timing and the age range of the input it
 * took in. A frame runs FrameStarts, then Took for each event, then Presented, which prints the
 * line from what the first two gathered. When no file is open, these three return at once, so the
 * game runs the same without a log.
 */
#include "app/window/FrameLog.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/Result.hpp"
#include "platform/engine/base/ShownPath.hpp"

namespace rr::window {
namespace {

bool IsInput(Uint32 type) {
    // Relies on SDL numbering its event types in blocks: the first range runs from keys through
    // text to the mouse, the others cover controller axes and buttons, and fingers.
    return (type >= SDL_KEYDOWN && type <= SDL_MOUSEWHEEL) ||
           (type >= SDL_CONTROLLERAXISMOTION && type <= SDL_CONTROLLERBUTTONUP) ||
           (type >= SDL_FINGERDOWN && type <= SDL_FINGERMOTION);
}

// Only a regular file is written: opening a FIFO for writing would wait for a reader, so the open
// does not wait (O_NONBLOCK), and a FIFO or a device found there is left alone before anything
// is truncated or written.
Result<std::FILE*> OpenForWriting(const std::filesystem::path& path) {
    constexpr const char* kNotAFile = "something other than a file is in its place";
    std::error_code statusError;
    const auto type = std::filesystem::status(path, statusError).type();
    // A status that could not be read (none) passes, so that the open below fails with the
    // system's own reason.
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular &&
        type != std::filesystem::file_type::none)
        return Fail(std::string(kNotAFile));
    // O_TRUNC is left out because the file's kind is not yet confirmed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    // ENXIO: a FIFO put there since the look, with no reader.
    if (fd < 0 && errno == ENXIO) return Fail(std::string(kNotAFile));
    if (fd < 0) return Fail(std::generic_category().message(errno));
    struct stat info {};
    // Asks about the open descriptor, not the path, which may have been replaced since the first
    // look.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Fail(std::string(kNotAFile));
    }
    if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        // Saved first, as close may overwrite errno.
        const int code = errno;
        ::close(fd);
        return Fail(std::generic_category().message(code));
    }
    std::FILE* file = ::fdopen(fd, "w");
    // Until fdopen succeeds the descriptor is still ours to close; afterwards fclose closes it
    // too.
    if (!file) ::close(fd);
    if (!file) return Fail(std::string("it could not be opened for writing"));
    return file;
}

}  // namespace

void FrameLog::FileCloser::operator()(std::FILE* file) const {
    std::fclose(file);
}

FrameLog::FrameLog(const std::filesystem::path& path) {
    if (path.empty()) return;
    Result<std::FILE*> opened = OpenForWriting(path);
    if (!opened) {
        Log::Error("roadrules play: cannot write the frame log " + ShownPath(path) + " (" + opened.Error() +
                   ")");
        return;
    }
    m_out.reset(*opened);
    std::fputs("frame start_us work_us present_ms events latest_input_ms oldest_input_ms\n", m_out.get());
}

void FrameLog::FrameStarts() {
    if (!m_out) return;
    m_start = SDL_GetPerformanceCounter();
    m_events = 0;
    // -1 marks a frame that took no input, and is printed as such.
    m_latest = m_oldest = -1;
}

void FrameLog::Took(const SDL_Event& event) {
    if (!m_out) return;
    ++m_events;
    if (!IsInput(event.type)) return;
    const auto at = static_cast<std::int64_t>(event.common.timestamp);
    // Inputs stamped 120, 100 and 135 leave latest at 135 and oldest at 100.
    if (m_latest < 0 || at > m_latest) m_latest = at;
    if (m_oldest < 0 || at < m_oldest) m_oldest = at;
}

void FrameLog::Presented() {
    if (!m_out) return;
    const Uint64 now = SDL_GetPerformanceCounter();
    // With a counter of 10,000,000 ticks a second this is 0.1, so 166,000 ticks print as 16600
    // microseconds.
    const double toMicros = 1e6 / static_cast<double>(SDL_GetPerformanceFrequency());
    // SDL_GetTicks is the clock SDL2 stamps events with, so present_ms minus an input column is
    // that input's delay in milliseconds.
    std::fprintf(m_out.get(), "%llu %llu %llu %u %d %lld %lld\n", static_cast<unsigned long long>(m_frame++),
                 static_cast<unsigned long long>(static_cast<double>(m_start) * toMicros),
                 static_cast<unsigned long long>(static_cast<double>(now - m_start) * toMicros),
                 static_cast<unsigned>(SDL_GetTicks()), m_events, static_cast<long long>(m_latest),
                 static_cast<long long>(m_oldest));
    std::fflush(m_out.get());  // readable while the game runs; a write a frame costs microseconds
}

}  // namespace rr::window
