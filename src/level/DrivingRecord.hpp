#pragma once
// What happened on one drive of a level, recorded as it happens so that the driving report costs
// nothing while the car is driven: each rule point met is one fixed-size entry in an array made
// with the level, and nothing is formatted until the level ends (Build). A drive meets far fewer
// rule points than the array holds; past it, further points are counted and left out of the rows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "state/LevelReport.hpp"

namespace rr {

/// A drive shorter than this on the pavement is left out of the report.
inline constexpr float kPavementRowSeconds = 1.0f;

/// The rule points a drive meets, as the report names them.
enum class RuleKind : std::uint8_t {
    RightIndicator,  ///< an indicator prompt for the right indicator; passed when answered
    LeftIndicator,
    IndicatorCheck,  ///< passed when the indicator was on at the check
    Diversion,
    Signal,
    Crossing,
    Warning,   ///< a warning obstacle hit (always a cross)
    LifeLost,  ///< an obstacle that cost a life (always a cross)
    Pavement,  ///< where the car first drove on the pavement (a cross, from a whole second on)
};

/// How a drive ended.
enum class LevelEnd : std::uint8_t {
    Running,    ///< not yet
    Completed,  ///< the finish was reached
    Failed,     ///< failed for a reason the level did not give
    TimeRanOut,
    Speeding,    ///< value: the speed, km/h
    OutOfLives,  ///< the hit after the last life
};

class DrivingRecord {
public:
    static constexpr std::size_t kCapacity = 64;

    /// A fresh drive.
    void Begin();
    /// A rule point met: passed or not. An indicator prompt is met unanswered (passed false).
    void Met(RuleKind kind, bool passed);
    /// The player answered the latest unanswered prompt of `kind`.
    void Answered(RuleKind kind);
    /// The car drove `seconds` more on the pavement. The first time is met as a Pavement point, so
    /// the report's one pavement row stands where the first stretch began and gives the total.
    void OnPavement(float seconds);
    /// The drive ends `how` (the first end counts; later ones are ignored). `value`: see LevelEnd.
    void End(LevelEnd how, float value = 0.0f);

    LevelEnd How() const { return m_end; }
    float EndValue() const { return m_endValue; }
    std::size_t Count() const { return m_count; }
    float PavementSeconds() const { return m_pavementSeconds; }

    /// The report of this drive: the rows in the order met, then the end.
    LevelReport Build(int level, float timeUsed, float timeLimit, int livesLeft) const;
    /// The line that says why the drive ended, for the player: "Time ran out: ...".
    std::string Reason(float timeLimit) const;
    /// The report's last row for a drive that ended `how` (with its `value`); none for an end
    /// the level gave no reason for.
    static std::optional<ReportRow> EndRow(LevelEnd how, float value);

private:
    struct Entry {
        RuleKind kind;
        bool passed;
    };
    std::array<Entry, kCapacity> m_entries{};
    std::size_t m_count = 0;
    std::size_t m_leftOut = 0;
    float m_pavementSeconds = 0.0f;
    bool m_onPavementMet = false;
    LevelEnd m_end = LevelEnd::Running;
    float m_endValue = 0.0f;
};

}  // namespace rr
