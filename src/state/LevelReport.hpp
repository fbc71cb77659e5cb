#pragma once
// How one drive of a level went, as the driving report shows it when the level ends: the time
// used of the level's limit, the lives left, and each rule point in the order met with a tick or
// a cross and one line; stars out of three from those. The level's best report is kept
// (ReportStore) and its stars drawn on the level-select grid.
//
// Stars: a failed drive earns none. A completed drive earns three, less one for each cross (an
// indicator not used when asked, an indicator found off at a check, a warning obstacle hit, a
// life lost, the pavement driven on), and never fewer than one.

#include <string>
#include <vector>

namespace rr {

/// One rule point as met: passed (a tick) or not (a cross), and what happened there.
struct ReportRow {
    bool passed = false;
    std::string line;  ///< "Indicated right in time"
    bool operator==(const ReportRow&) const = default;
};

struct LevelReport {
    static constexpr int kMaxStars = 3;

    int level = 0;  ///< 0-based, as the save numbers levels
    bool completed = false;
    float timeUsed = 0.0f;   ///< game seconds the countdown ran
    float timeLimit = 0.0f;  ///< the countdown's limit; 0 for a level without one
    int livesLeft = 0;
    /// Why the drive ended, for the player: "Time ran out: ...", "Level complete".
    std::string reason;
    std::vector<ReportRow> rows;  ///< in the order met

    /// Crosses among the rows.
    int Crosses() const;
    /// 0 for a failed drive; else kMaxStars less one a cross, at least 1.
    int Stars() const;
    /// Whether this report is better than `other` of the same level: more stars, then completed,
    /// then less time used.
    bool BetterThan(const LevelReport& other) const;
    /// "★★☆" for two of three stars.
    static std::string StarText(int stars);
    /// "41 s of 60 s" (or "41 s" without a limit).
    std::string TimeText() const;
    /// One line: "level 1  ★★★ 3/3  completed  41 s of 60 s  lives 5: ✓ Indicated right in time; ..."
    std::string Line() const;
};

}  // namespace rr
