#pragma once
// The frame-time overlay of `roadrules play --show-fps`: the last few seconds of frame times as
// bars in a corner, with a line at 1/60 s, and the frame rate for the window's title.

#include <array>
#include <cstddef>
#include <string>

struct SDL_Renderer;

namespace rr::window {

class FrameTimeGraph {
public:
    static constexpr std::size_t kFrames = 180;

    /// One frame took `seconds` from the start of the last one to the start of this one.
    void Add(double seconds);
    /// Draws the bars over what is on the render target, in its bottom left corner.
    void Draw(SDL_Renderer& renderer, int screenHeight) const;
    /// "60 fps, 16.7 ms (worst 18.2 ms)" over the frames kept.
    std::string Summary() const;

private:
    std::array<float, kFrames> m_seconds{};
    std::size_t m_next = 0;
    std::size_t m_count = 0;
};

}  // namespace rr::window
