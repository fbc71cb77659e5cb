#pragma once
// The renderer's only SDL drawing calls: filled rectangles, tinted and turned textures, and the
// placeholder's cross. Each call is counted in the frame's statistics and, while a list is
// given, recorded there. A rectangle that is not turned covers exactly the pixels whose centres
// it contains, the pixels hit testing gives it (ScreenRect::Contains).

#include "platform/engine/core/UiTypes.hpp"
#include "platform/engine/ui/UiLayout.hpp"
#include "platform/render/DrawCall.hpp"
#include "platform/render/FrameStats.hpp"

struct SDL_FRect;
struct SDL_Renderer;

namespace rr::render {

/// `c` (0..1 a channel, clamped) times `alpha`.
Tint TintOf(const Color& c, float alpha = 1.0f);
/// The whole pixels a rectangle that is not turned covers: those whose centres it contains.
ScreenRect PixelRect(const ScreenRect& rect);

class Painter {
public:
    explicit Painter(SDL_Renderer& renderer) : m_renderer(renderer) {}

    /// Starts a frame: counts into `stats` (zeroed) and records into `record` (cleared) if set.
    void BeginFrame(FrameStats& stats, DrawList* record);

    /// Fills the whole target.
    void Clear(Tint colour);
    void Fill(const ScreenRect& rect, Tint colour);
    /// Both diagonals of `rect`.
    void Cross(const ScreenRect& rect, Tint colour);
    /// `texture` stretched over `rect`, multiplied by `tint`, turned `angle` degrees clockwise
    /// about the rectangle's centre.
    void Texture(SDL_Texture& texture, const ScreenRect& rect, Tint tint, double angle = 0.0);
    /// The same for a text's texture (counted as a text).
    void Text(SDL_Texture& texture, const ScreenRect& rect, Tint tint);

    SDL_Renderer& Renderer() { return m_renderer; }
    FrameStats& Stats() { return *m_stats; }

private:
    /// False when nothing shows (fully transparent).
    bool Copy(DrawCall::Kind kind, SDL_Texture& texture, const ScreenRect& rect, Tint tint, double angle);
    /// Keeps the call as SDL got it, when a list is given.
    void Record(DrawCall::Kind kind, SDL_Texture* texture, const SDL_FRect& rect, Tint tint, double angle);

    SDL_Renderer& m_renderer;
    FrameStats m_ownStats;
    FrameStats* m_stats = &m_ownStats;
    DrawList* m_record = nullptr;
};

}  // namespace rr::render
