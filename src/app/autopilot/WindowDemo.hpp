#pragma once
// `roadrules play --autopilot`: the autopilot drives in the window, a demo a player can watch.
// It goes straight to the driving level (the first level unless it is told another, the first
// vehicle) and drives it as Autopilot.hpp says; once a level is over it waits a moment on the
// level's panel and drives the next one, after the last the first again. A first level beyond the
// game's last is driven as the first, with a line saying so. The player's first
// key, click, touch or gamepad button takes over where the demo is (StandInPlayer.hpp).
//
// One line on the console says when the demo drives a level and when the player takes over.

#include <memory>
#include <optional>

#include "app/autopilot/AdWatcher.hpp"
#include "app/autopilot/Autopilot.hpp"
#include "app/window/StandInPlayer.hpp"

namespace rr {

class Engine;

class WindowDemo final : public window::StandInPlayer {
public:
    /// Real seconds the level's end panel shows before the next level.
    static constexpr double kPanelSeconds = 3.0;

    /// `firstLevel`: the level driven first, 1 being the first.
    explicit WindowDemo(Engine& engine, int firstLevel = 1, AutopilotSettings settings = {});

    void Act() override;
    void HandOver() override;

    /// The factory `play --autopilot [--level N]` gives the window.
    static window::StandInFactory Factory(int firstLevel = 1);

private:
    /// The autopilot of the level load on screen, made anew for each load.
    Autopilot& Pilot();

    Engine& m_engine;
    AutopilotSettings m_settings;
    AdWatcher m_ads;
    std::optional<Autopilot> m_pilot;
    bool m_loadRequested = false;
    std::optional<double> m_overAt;  ///< real time the level on screen ended
};

}  // namespace rr
