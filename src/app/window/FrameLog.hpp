#pragma once
// `play --frame-log FILE`: one line a frame for measuring the window's pace and its answer to
// input, written after the frame is presented:
//
//   frame start_us work_us present_ms events latest_input_ms oldest_input_ms
//
// The frame's start on SDL's performance counter and the microseconds from it to its present's
// return (the frame's work, without the sleep after it); then, in SDL's milliseconds since it
// started (the clock of event timestamps), when the present returned, how many events the frame
// took, and the timestamps of the newest and oldest input event (key, mouse, finger, gamepad) it
// took, -1 when it took none. A tool reads the file (bench/window_frames.sh); the game does not.

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace rr::window {

class FrameLog {
public:
    /// Opens `path` for writing; an empty path logs nothing, and so does one that cannot be opened
    /// or holds something other than a file (a FIFO is never waited on), after an error line.
    explicit FrameLog(const std::filesystem::path& path);

    void FrameStarts();
    /// An event the frame took.
    void Took(const SDL_Event& event);
    /// After the frame's present.
    void Presented();

private:
    struct FileCloser {
        void operator()(std::FILE* file) const;
    };
    std::unique_ptr<std::FILE, FileCloser> m_out;
    std::uint64_t m_frame = 0;
    Uint64 m_start = 0;
    int m_events = 0;
    std::int64_t m_latest = -1;
    std::int64_t m_oldest = -1;
};

}  // namespace rr::window
