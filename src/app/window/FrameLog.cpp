/*
 * Times each frame and gathers the input it took into one line of text. FrameStarts clears the
 * frame's tally, Took adds an event to it and Presented writes the line, so they must run in that
 * order within a frame. They share m_out's error state as their off switch: once it is set, all
 * three return at once.
 */
#include "app/window/FrameLog.hpp"

#include "platform/engine/Log.hpp"

namespace rr::window {
namespace {

// SDL numbers its event types in blocks, so the first range runs from the keys through text input
// to the mouse wheel.
bool IsInput(Uint32 type) {
    return (type >= SDL_KEYDOWN && type <= SDL_MOUSEWHEEL) ||
           (type >= SDL_CONTROLLERAXISMOTION && type <= SDL_CONTROLLERBUTTONUP) ||
           (type >= SDL_FINGERDOWN && type <= SDL_FINGERMOTION);
}

}  // namespace

FrameLog::FrameLog(const std::filesystem::path& path) {
    if (path.empty()) return;
    m_out.open(path);
    if (!m_out) Log::Error("roadrules play: cannot write the frame log " + path.string());
    m_out << "frame start_us work_us present_ms events latest_input_ms oldest_input_ms\n";
}

void FrameLog::FrameStarts() {
    if (!m_out) return;
    m_start = SDL_GetPerformanceCounter();
    m_events = 0;
    m_latest = m_oldest = -1;
}

void FrameLog::Took(const SDL_Event& event) {
    if (!m_out) return;
    ++m_events;
    if (!IsInput(event.type)) return;
    const auto at = static_cast<std::int64_t>(event.common.timestamp);
    // -1 means no input yet, so the first one sets both: 500 and then 480 leave latest 500, oldest
    // 480.
    if (m_latest < 0 || at > m_latest) m_latest = at;
    if (m_oldest < 0 || at < m_oldest) m_oldest = at;
}

void FrameLog::Presented() {
    if (!m_out) return;
    const Uint64 now = SDL_GetPerformanceCounter();
    const double toMicros = 1e6 / static_cast<double>(SDL_GetPerformanceFrequency());
    m_out << m_frame++ << ' ' << static_cast<std::uint64_t>(static_cast<double>(m_start) * toMicros) << ' '
          << static_cast<std::uint64_t>(static_cast<double>(now - m_start) * toMicros) << ' ' << SDL_GetTicks()
          << ' ' << m_events << ' ' << m_latest << ' ' << m_oldest << '\n';
    m_out.flush();  // readable while the game runs; a write a frame costs microseconds
}

}  // namespace rr::window
