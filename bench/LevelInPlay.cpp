/*
 * Brings an engine to the point where the autopilot is driving the level, for a first start as
 * well as for restarts on the same engine.
 */
#include "LevelInPlay.hpp"

#include <string>

#include "state/Selection.hpp"

namespace rr::bench {

EngineSettings LevelSettings() {
    EngineSettings settings;
    settings.contentDir = ROADRULES_CONTENT_DIR;
    settings.frameSeconds = Engine::kFixedStep;
    return settings;
}

bool StartLevel(Engine& engine, std::unique_ptr<Autopilot>& pilot, benchmark::State& state) {
    Selection::Reset();
    Selection::levelno = kLevel;
    Status ready;
    // The build list is read only while it is empty; on a restart `ready` keeps its default, which
    // has to count as success for the load to go ahead.
    if (engine.Build().Count() == 0) ready = engine.ReadBuildList();
    if (ready) ready = engine.LoadSceneNow("GamePlay");
    if (!ready) {
        state.SkipWithError(("cannot load the level scene: " + ready.Error()).c_str());
        return false;
    }
    pilot = std::make_unique<Autopilot>();
    for (int i = 0; i < kMaxSetUpFrames && pilot->GetState() != Autopilot::State::Driving; ++i) {
        pilot->Act();
        engine.RunFrame();
    }
    // The loop also ends when its frames run out, so the state is tested again.
    if (pilot->GetState() != Autopilot::State::Driving) {
        state.SkipWithError("the autopilot did not get the car going");
        return false;
    }
    return true;
}

}  // namespace rr::bench
