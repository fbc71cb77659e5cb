#pragma once
// Scene loads as game code asks for them: requests that take effect at the end of the frame, so
// whatever the requesting operation does after the request still runs.

#include <string>
#include <string_view>

#include "platform/engine/core/Engine.hpp"

namespace rr {

class SceneManager {
public:
    static void LoadScene(int buildIndex) { Engine::Current().RequestLoad(buildIndex); }
    static void LoadScene(std::string_view name) { Engine::Current().RequestLoad(std::string(name)); }
    /// The build index of the active scene, or -1 when none is loaded.
    static int ActiveSceneBuildIndex() {
        const Scene* s = Engine::Current().ActiveScene();
        return s ? s->BuildIndex() : -1;
    }
};

}  // namespace rr
