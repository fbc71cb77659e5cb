#pragma once
// `roadrules autoplay`: the whole game headless, as a player goes through it from a first start
// (GameTour): the privacy notice, every level chosen in the menu and driven by the autopilot, one
// level given up and skipped by a rewarded ad, and a vehicle bought in the garage with the cash
// earned and driven on the skipped level. The simulated ad network runs as the game sets it up
// (the facade's test mode); the ads the game shows on the way are closed as a player closes them.
//
// Prints a line per level as it ends (number, result, countdown time used of the limit, lives
// left, cash), the garage's purchase, the ads seen, the analytics store's summary (screen visits,
// ad events, revenue), and how many game seconds it ran per second of wall time; with
// reportSaves, also what the save holds after each level and the purchase. Frames are the
// engine's fixed headless frames, run back to back.

#include "platform/engine/base/ExitCode.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr {

struct AutoplayOptions {
    /// Also require every completed drive clean (LevelResult::IsClean) and no error line in the
    /// log; the skipped level is the one result allowed not to be a completion.
    bool requireClean = false;
    /// The level to give up and skip by a rewarded ad, as levels are shown; 0 skips none.
    int skipLevel = 4;
    /// The garage vehicle to buy and drive after the levels.
    int vehicle = 3;
    /// After each level's line and the purchase's, a line of what the save holds, written to disk:
    /// "saved: TotalCash=20000 level0=1 level1=1 level2=0 ... Vehicle0=0 ... Vehicle4=0", every
    /// level and vehicle key of the game. What a run killed at any moment must still find saved.
    bool reportSaves = false;
};

/// Ok when the tour went all the way with every level completed (and, with requireClean, clean);
/// Failed when it did not; CannotRun when the game could not be started; DataNotKept when the data
/// directory did not keep what it saved (a full disk, a store file that could not be used).
ExitCode RunAutoplay(const EngineSettings& settings, const AutoplayOptions& options);

}  // namespace rr
