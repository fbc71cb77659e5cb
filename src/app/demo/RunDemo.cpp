#include "app/demo/RunDemo.hpp"

#include <iostream>

#include "platform/engine/Log.hpp"

namespace rr {

int RunDemo(const EngineSettings& settings) {
    Engine engine(settings);
    std::string error;
    if (!engine.ReadBuildList(error) || !engine.LoadSceneNow("Demo", error)) {
        std::cerr << "roadrules demo: " << error << '\n';
        return 1;
    }
    const std::uint64_t maxFrames = static_cast<std::uint64_t>(30.0 / settings.frameSeconds);
    for (std::uint64_t i = 0; i < maxFrames && !engine.QuitRequested(); ++i) engine.RunFrame();
    Log::Info("demo: " + std::to_string(engine.Clock().frameCount) + " frames");
    return 0;
}

}  // namespace rr
