#include "app/demo/RunDemo.hpp"

#include <iostream>

#include "platform/engine/base/Log.hpp"

namespace rr {

ExitCode RunDemo(const EngineSettings& settings) {
    Engine engine(settings);
    Status ready = engine.ReadBuildList();
    if (ready) ready = engine.LoadSceneNow("Demo");
    if (!ready) {
        std::cerr << "roadrules demo: " << ready.Error() << '\n';
        return ExitCode::Failed;
    }
    const std::uint64_t maxFrames = static_cast<std::uint64_t>(30.0 / settings.frameSeconds);
    for (std::uint64_t i = 0; i < maxFrames && !engine.QuitRequested(); ++i) engine.RunFrame();
    Log::Info("demo: " + std::to_string(engine.Clock().frameCount) + " frames");
    return ExitCode::Ok;
}

}  // namespace rr
