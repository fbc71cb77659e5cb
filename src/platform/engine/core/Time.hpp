#pragma once
// The clocks, as game code reads them.

#include "platform/engine/core/Engine.hpp"

namespace rr {

class Time {
public:
    /// The game-time scale: 1 while driving, 0 freezes game time (Update still runs).
    static float TimeScale() { return Engine::Current().Clock().timeScale; }
    static void SetTimeScale(float scale) { Engine::Current().Clock().timeScale = scale < 0.0f ? 0.0f : scale; }
    /// Game seconds of this frame (real frame time × the scale).
    static float DeltaTime() { return Engine::Current().Clock().deltaTime; }
    static float UnscaledDeltaTime() { return Engine::Current().Clock().unscaledDeltaTime; }
    static double GameTime() { return Engine::Current().Clock().gameTime; }
    static double RealtimeSinceStartup() { return Engine::Current().Clock().realTime; }
};

}  // namespace rr
