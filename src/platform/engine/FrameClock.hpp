#pragma once
// The engine's clocks. Game time advances by real frame time × the game-time scale; real time
// and unscaled time do not care about the scale.

#include <cstdint>

namespace rr {

struct FrameClock {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;          ///< game seconds this frame
    float unscaledDeltaTime = 0.0f;  ///< real seconds this frame
    double gameTime = 0.0;           ///< game seconds since start
    double realTime = 0.0;           ///< real seconds since start
    std::uint64_t frameCount = 0;    ///< frames completed

    void Advance(double realSeconds) {
        unscaledDeltaTime = static_cast<float>(realSeconds);
        deltaTime = unscaledDeltaTime * timeScale;
        realTime += realSeconds;
        gameTime += static_cast<double>(deltaTime);
    }
};

}  // namespace rr
