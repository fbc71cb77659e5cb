#pragma once
// How one level went under the autopilot, as `roadrules autoplay` reports it.

#include <string>
#include <vector>

namespace rr {

struct LevelResult {
    /// A clean drive leaves at least this share of the level's time on the countdown.
    static constexpr float kCleanTimeShare = 0.2f;

    int level = 0;    ///< as the level shows it: levelno + 1
    int vehicle = 0;  ///< the vehicle driven, as the garage numbers them
    bool completed = false;
    /// Given up and skipped by a rewarded ad: the ad's reward moved the game on past the level.
    bool skipped = false;
    bool timedOut = false;   ///< neither completed nor failed within the time allowed
    float timeUsed = 0.0f;   ///< game seconds the countdown ran
    float timeLimit = 0.0f;  ///< the countdown's startTime; 0 when the level has none
    int lives = 0;           ///< life icons still lit
    int livesAtStart = 0;
    int cash = 0;      ///< "TotalCash" after the level
    int warnings = 0;  ///< obstacle warnings (obstacles that cost no life) on the way
    /// Rule points of the level that the drive did not pass through, as "Indi at (80, 50)".
    std::vector<std::string> missed;
    /// The level's own driving report of the drive (LevelReport::Line); empty when it did not end.
    std::string report;

    /// Completed with no life lost, at least kCleanTimeShare of the time left, no obstacle hit
    /// and every rule point of the level passed.
    bool IsClean() const;
    /// "level  3  completed   58.2 s of  120 s  lives 5  cash  30000", then what was not clean.
    /// The result is "completed", "skipped" or "failed".
    std::string Line() const;
};

}  // namespace rr
