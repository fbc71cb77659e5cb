#pragma once
// What one drawn frame cost: the work that a steady frame should not repeat (TTF renders, SVG
// rasterisations) and the draw calls it made.

namespace rr::render {

struct FrameStats {
    int ttfRenders = 0;         ///< lines of text drawn by SDL_ttf into new textures
    int svgRasterisations = 0;  ///< sprites rasterised from their SVG files
    int textures = 0;           ///< sprite textures drawn
    int rects = 0;              ///< filled rectangles (and placeholder crosses) drawn
    int texts = 0;              ///< text textures drawn
};

}  // namespace rr::render
