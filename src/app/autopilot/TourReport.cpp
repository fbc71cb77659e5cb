/*
 * Words the garage visit as one console line and judges a finished tour, with the clean verdict
 * built on the completion verdict.
 */
#include "app/autopilot/TourReport.hpp"

#include <algorithm>

namespace rr {

std::string GarageVisit::Line() const {
    std::string line = "garage: ";
    const std::string vehicleName = name + " (vehicle " + std::to_string(vehicle) + ")";
    if (!done) return line + "no vehicle bought";
    if (!bought) return line + vehicleName + " owned already, selected";
    return line + "bought " + vehicleName + " for " + std::to_string(price) + ", cash " +
           std::to_string(cashBefore) + " -> " + std::to_string(cashAfter);
}

bool TourReport::AllCompleted() const {
    if (!failure.empty() || levelCount <= 0 || !garage.done) return false;
    int skips = 0;
    for (const LevelResult& result : levels) {
        if (result.completed) continue;
        if (!result.skipped || result.level != skipLevel) return false;
        ++skips;
    }
    // With skipLevel 4 there must be exactly one skip result, with 0 none; a requested skip that
    // never happened fails the tour as surely as a second one.
    if (skips != (skipLevel > 0 ? 1 : 0)) return false;
    // Results alone are not enough: the skipped level needs a completion of its own as well, and
    // so does a level that has no result.
    for (int level = 1; level <= levelCount; ++level) {
        const bool completed = std::any_of(levels.begin(), levels.end(), [level](const LevelResult& r) {
            return r.level == level && r.completed;
        });
        if (!completed) return false;
    }
    return true;
}

bool TourReport::IsClean() const {
    return AllCompleted() && std::all_of(levels.begin(), levels.end(),
                                         [](const LevelResult& r) { return !r.completed || r.IsClean(); });
}

}  // namespace rr
