#pragma once
// What `roadrules autoplay`'s tour of the game did: each level's result in the order played, the
// garage visit, and whether it went all the way; and the rules by which a tour passes.

#include <string>
#include <vector>

#include "app/autopilot/LevelResult.hpp"

namespace rr {

/// What the garage visit did.
struct GarageVisit {
    bool done = false;    ///< the vehicle was bought (or owned already) and selected
    bool bought = false;  ///< false when it was owned already
    int vehicle = -1;
    std::string name;  ///< the garage's model of it, by its object name
    int price = 0;
    int cashBefore = 0;
    int cashAfter = 0;

    /// "garage: bought Sports (vehicle 3) for 50000, cash 110000 -> 60000".
    std::string Line() const;
};

struct TourReport {
    int skipLevel = 0;                ///< as asked; 0 none
    int levelCount = 0;               ///< level buttons of the menu; 0 when the menu never came
    int vehicleCount = 0;             ///< vehicles of the garage; 0 when the menu never came
    std::vector<LevelResult> levels;  ///< in the order played
    GarageVisit garage;
    std::string failure;  ///< why the tour stopped early; empty when it went all the way

    /// The tour went all the way: every level completed at least once, and any result that is
    /// not a completion is the skip of the level asked for, done once.
    bool AllCompleted() const;
    /// AllCompleted, and every completion clean (LevelResult::IsClean).
    bool IsClean() const;
};

}  // namespace rr
