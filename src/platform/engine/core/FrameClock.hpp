#pragma once
// The engine's clocks. Game time advances by real frame time × the game-time scale; real time
// and unscaled time do not care about the scale.

#include <algorithm>
#include <cstdint>

namespace rr {

struct FrameClock {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;          ///< game seconds this frame
    float unscaledDeltaTime = 0.0f;  ///< real seconds this frame
    double gameTime = 0.0;           ///< game seconds since start
    double realTime = 0.0;           ///< real seconds since start
    /// Real seconds since start as they passed: what realTime counts without the engine's cap on
    /// one frame's advance (Engine::kMaxFrameSeconds), for what must keep to the wall clock even
    /// when frames come slowly (an ad's countdown on an idle window). Headless, the same as realTime.
    double passedTime = 0.0;
    std::uint64_t frameCount = 0;  ///< frames completed

    /// One frame of `realSeconds`, of `passedSeconds` on the wall clock (no fewer).
    void Advance(double realSeconds, double passedSeconds) {
        unscaledDeltaTime = static_cast<float>(realSeconds);
        deltaTime = unscaledDeltaTime * timeScale;
        realTime += realSeconds;
        passedTime += std::max(realSeconds, passedSeconds);
        gameTime += static_cast<double>(deltaTime);
    }
    void Advance(double realSeconds) { Advance(realSeconds, realSeconds); }
};

}  // namespace rr
