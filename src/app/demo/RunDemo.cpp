/*
 * Starts the game on the Demo scene and steps the engine in a plain loop until it quits or the
 * frame budget is spent.
 */
#include "app/demo/RunDemo.hpp"

#include <iostream>

#include "app/start/GameStart.hpp"
#include "platform/engine/base/Log.hpp"

namespace rr {

ExitCode RunDemo(const EngineSettings& settings) {
    Result<std::unique_ptr<Engine>> started = StartGame(settings, nullptr, std::string_view("Demo"));
    if (!started) {
        std::cerr << "roadrules demo: " << started.Error() << '\n';
        return ExitCode::Failed;
    }
    Engine& engine = **started;
    // At 1/60 s a frame this gives 1800 frames; using them all up still returns Ok.
    const std::uint64_t maxFrames = static_cast<std::uint64_t>(30.0 / settings.frameSeconds);
    for (std::uint64_t i = 0; i < maxFrames && !engine.QuitRequested(); ++i) engine.RunFrame();
    Log::Info("demo: " + std::to_string(engine.Clock().frameCount) + " frames");
    return ExitCode::Ok;
}

}  // namespace rr
