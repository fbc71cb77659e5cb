#pragma once
// The top-down camera over the ground: it follows a target (the player's car, looking ahead of it
// by its speed) with exponential smoothing on real time, and maps metres, y up, to screen pixels,
// y down, with kMetresAcross metres of ground across the screen's shorter side.
//
// The scale is a phone's: a car about 40 x 90 pixels on a 720-pixel-high screen, so that its
// indicators and the rule markers read at arm's length. The car is framed above the middle of the
// screen (kCarFromTop), clear of the level's controls, which cover about the lower 40% of a
// phone's screen, with more road ahead of it the faster it goes; however the look-ahead and the
// smoothing's lag (a steadily moving target's speed times kSmoothingSeconds) add up, the view is
// held so that the car stays within the clear band (KeepInFrame).

#include "platform/engine/base/Math.hpp"
#include "platform/engine/ui/UiLayout.hpp"

namespace rr::render {

class WorldCamera {
public:
    static constexpr float kMetresAcross = 32.0f;
    /// Time constant of the smoothing, seconds: after it, 63% of the way to the target.
    static constexpr double kSmoothingSeconds = 0.25;
    /// The view leads a moving car by this many seconds of its travel, up to kMaxLookAhead metres.
    static constexpr float kLookAheadSeconds = 0.7f;
    static constexpr float kMaxLookAhead = 7.5f;
    /// A target further than this from the view is jumped to (a level start, another scene).
    static constexpr float kJumpDistance = 40.0f;
    /// Where a standing car sits: this share of the screen's height from its top, in the middle
    /// across.
    static constexpr float kCarFromTop = 0.45f;
    /// The band the car is kept in: shares of the height from the top, and of the width either
    /// side of the middle.
    static constexpr float kCarHighest = 0.2f;
    static constexpr float kCarLowest = 0.56f;
    static constexpr float kCarAcross = 0.3f;

    /// Where the camera aims for a car at `position` facing `rotation` degrees (rotation 0 faces
    /// +y) at `speedKmh`.
    static Vec2 LookAhead(Vec2 position, float rotation, float speedKmh);
    /// The view's centre that frames a car at `position` facing `rotation` at `speedKmh` on
    /// `screen`: its look-ahead, with the car kCarFromTop down the screen.
    static Vec2 Framing(Vec2 position, float rotation, float speedKmh, ScreenSize screen);

    /// Moves towards `target` by the real time since the last call (`now`, seconds); the first
    /// call, or one after Reset, starts on it.
    void Follow(Vec2 target, double now);
    void Reset() { m_started = false; }
    /// Moves the view the least that puts `car` within the band of kCarHighest..kCarLowest of
    /// `screen`'s height and kCarAcross of its width either side of the middle.
    void KeepInFrame(Vec2 car, ScreenSize screen);
    Vec2 Centre() const { return m_centre; }

    /// Pixels per metre on `screen`.
    static float PixelsPerMetre(ScreenSize screen);
    /// A ground point's pixel on `screen`, the camera's centre in the screen's middle.
    Vec2 ToScreen(Vec2 world, ScreenSize screen) const;

private:
    bool m_started = false;
    Vec2 m_centre;
    double m_last = 0.0;
};

}  // namespace rr::render
