#pragma once

namespace rr::bench::names {

/// `roadrules play` under an Xvfb of its own: counters first_frame_ms and peak_rss_mb.
inline constexpr const char* kWindowFigures = "Window/PlayUnderXvfb";

}  // namespace rr::bench::names
