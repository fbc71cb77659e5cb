/*
 * Starts the game on a fixed-step engine, then loads the level and runs frames until a new
 * autopilot reports that it is driving. StartLevel can be called again on the same engine to
 * restart the level.
 */
#include "LevelInPlay.hpp"

#include <string>

#include "app/start/GameStart.hpp"
#include "state/Scenes.hpp"
#include "state/Selection.hpp"

namespace rr::bench {

EngineSettings LevelSettings() {
    EngineSettings settings;
    settings.contentDir = ROADRULES_CONTENT_DIR;
    settings.frameSeconds = Engine::kFixedStep;
    return settings;
}

std::unique_ptr<Engine> StartBenchGame(benchmark::State& state) {
    Result<std::unique_ptr<Engine>> started = StartGame(LevelSettings(), nullptr, std::monostate{});
    if (!started) {
        state.SkipWithError(("the game cannot start: " + started.Error()).c_str());
        return nullptr;
    }
    return started.Take();
}

bool StartLevel(Engine& engine, std::unique_ptr<Autopilot>& pilot, benchmark::State& state) {
    Selection& chosen = Selection::Current();
    chosen._index = 0;
    chosen.levelno = kLevel;  // a completed level moves the selection on
    if (const Status ready = engine.LoadSceneNow(scenes::kGamePlayName); !ready) {
        state.SkipWithError(("cannot load the level scene: " + ready.Error()).c_str());
        return false;
    }
    // On a restart the old pilot is in an end state; it is replaced only once the scene has
    // loaded.
    pilot = std::make_unique<Autopilot>();
    // At 0.02 s a frame, 2000 frames allow 40 s of game time; running out also ends the loop,
    // hence the second state check.
    for (int i = 0; i < kMaxSetUpFrames && pilot->GetState() != Autopilot::State::Driving; ++i) {
        pilot->Act();
        engine.RunFrame();
    }
    if (pilot->GetState() != Autopilot::State::Driving) {
        state.SkipWithError("the autopilot did not get the car going");
        return false;
    }
    return true;
}

}  // namespace rr::bench
