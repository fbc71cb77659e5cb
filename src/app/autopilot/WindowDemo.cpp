/*
 * Moves the demo on one step per Act call: it gets the driving scene loaded, lets the ad watcher
 * go first, then lets the pilot drive and, once the level is over, asks for the next. Selection's
 * levelno carries the chosen level into a load, so it is set before the load is requested. Each
 * load request here also goes with dropping the pilot, and Pilot() makes a new one when next
 * asked.
 */
#include "app/autopilot/WindowDemo.hpp"

#include <algorithm>
#include <iostream>
#include <limits>

#include "level/GamePlayScript.hpp"
#include "platform/adsdk/AdNetwork.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/VehicleInput.hpp"
#include "state/Scenes.hpp"
#include "state/Selection.hpp"

namespace rr {

namespace {

AdWatcherSettings DemoAdWatcher() {
    AdWatcherSettings settings;
    // No elapsed time reaches infinity, so this wait never runs out.
    settings.answerFormAfterSeconds = std::numeric_limits<double>::infinity();
    return settings;
}

}  // namespace

WindowDemo::WindowDemo(Engine& engine, int firstLevel, AutopilotSettings settings)
    : m_engine(engine), m_settings(settings), m_ads(DemoAdWatcher()) {
    // levelno counts from 0: a firstLevel of 3 gives 2, while 0 or less gives 0. The upper bound
    // is checked in Act, once the level count is known.
    Selection::Current().levelno = std::max(firstLevel, 1) - 1;
}

window::StandInFactory WindowDemo::Factory(int firstLevel) {
    return [firstLevel](Engine& engine) -> std::unique_ptr<window::StandInPlayer> {
        return std::make_unique<WindowDemo>(engine, firstLevel);
    };
}

Autopilot& WindowDemo::Pilot() {
    // A pilot bound to a level that has gone (the scene reloaded) starts over with the new one.
    if (!m_pilot || (m_pilot->GetState() != Autopilot::State::Opening && !m_pilot->Game())) {
        m_pilot.emplace(m_settings);
        // An end time kept from the previous level would cut the next panel short.
        m_overAt.reset();
    }
    return *m_pilot;
}

void WindowDemo::Act() {
    const Scene* scene = m_engine.ActiveScene();
    if (!scene || scene->BuildIndex() != scenes::kGamePlay) {
        // The flag keeps later calls from asking again until the driving scene is active.
        if (!m_loadRequested) m_engine.RequestLoad(std::string(scenes::kGamePlayName));
        m_loadRequested = true;
        m_pilot.reset();
        return;
    }
    m_loadRequested = false;
    // Under an ad the controls cannot be reached; the level waits with them.
    AdNetwork* network = m_engine.Services().Find<AdNetwork>();
    if (network && m_ads.Act(*network, m_engine.Clock().realTime)) return;
    Autopilot& pilot = Pilot();
    // Read before the pilot acts, so the block below runs only in the call where the pilot finds
    // its game.
    const bool bound = pilot.Game() != nullptr;
    pilot.Act();
    if (!bound && pilot.Game()) {
        const auto levels = static_cast<int>(pilot.Game()->Levels.size());
        if (Selection::Current().levelno >= levels && levels > 0) {
            std::cout << "demo: the game has no level " << Selection::Current().levelno + 1 << " (it has "
                      << levels << "); it drives level 1" << std::endl;
            Selection::Current().levelno = 0;
            m_engine.RequestLoad(std::string(scenes::kGamePlayName));
            m_pilot.reset();
            return;
        }
        std::cout << "demo: the autopilot drives level " << Selection::Current().levelno + 1 << std::endl;
    }

    const bool over =
        pilot.GetState() == Autopilot::State::Completed || pilot.GetState() == Autopilot::State::Failed;
    if (!over) return;
    const double now = m_engine.Clock().realTime;
    // Only the first call after the end sets the time; an end at 40.0 holds the panel until 43.0.
    if (!m_overAt) m_overAt = now;
    if (now - *m_overAt < kPanelSeconds) return;
    const GamePlayScript* game = pilot.Game();
    const auto levels = game ? static_cast<int>(game->Levels.size()) : 1;
    // With 5 levels, index 3 leads to 4 and 4 wraps to 0.
    Selection::Current().levelno = levels > 0 ? (Selection::Current().levelno + 1) % levels : 0;
    m_engine.RequestLoad(std::string(scenes::kGamePlayName));
    m_pilot.reset();
}

void WindowDemo::HandOver() {
    // The pedals and the steering as a player finds them: nothing held.
    if (CarController* car = VehicleInput::ActivePlayer()) {
        car->SetThrottle(0.0f);
        car->SetBrake(0.0f);
        car->SetSteer(0.0f);
    }
    std::cout << "demo: the player takes over" << std::endl;
}

}  // namespace rr
