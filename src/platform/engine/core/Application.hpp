#pragma once
// The application services game code uses: quit, web pages, screen sleep, device memory.

#include <string_view>

#include "platform/engine/core/Engine.hpp"

namespace rr {

class Application {
public:
    static void Quit() { Engine::Current().Quit(); }
    /// Opens an http or https address in the browser; anything else is refused with an error line.
    static bool OpenURL(std::string_view url) { return Engine::Current().OpenURL(url); }
    /// Keeps the screen on (true) or leaves it to the system setting (false).
    static void SetScreenNeverSleep(bool neverSleep) { Engine::Current().SetScreenNeverSleep(neverSleep); }
    /// The device's memory in megabytes.
    static int SystemMemorySize() { return Engine::Current().DeviceMemoryMB(); }
    static bool IsPaused() { return Engine::Current().IsApplicationPaused(); }
};

}  // namespace rr
