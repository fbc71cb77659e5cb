/*
 * Collects the rule points, pavement time and ending of one drive, then turns them into report
 * rows and a reason line. Begin clears the state; Met, Answered and OnPavement change it only
 * while m_end is Running, and the first End call with a real ending closes it. Build reads the
 * record without altering it and formats the rows in the order they were met, with the ending
 * last.
 */
#include "level/DrivingRecord.hpp"

#include <cmath>
#include <optional>
#include <string>

#include "level/Player.hpp"

namespace rr {
namespace {

// Only the three indicator kinds read `passed`; the others have one wording, and the report row
// carries the pass or fail beside it.
const char* RowText(RuleKind kind, bool passed) {
    switch (kind) {
        case RuleKind::RightIndicator:
            return passed ? "Indicated right in time" : "Did not indicate right";
        case RuleKind::LeftIndicator:
            return passed ? "Indicated left in time" : "Did not indicate left";
        case RuleKind::IndicatorCheck:
            return passed ? "Indicator on at the check" : "Indicator off at the check";
        case RuleKind::Diversion:
            return "Followed the diversion";
        case RuleKind::Signal:
            return "Stopped at the signal";
        case RuleKind::Crossing:
            return "Waited at the crossing";
        case RuleKind::Warning:
            return "Hit a warning obstacle";
        case RuleKind::LifeLost:
            return "An obstacle cost a life";
        case RuleKind::Pavement:
            return "Drove on the pavement";
    }
    return "";
}

std::string Whole(float value) {
    return std::to_string(static_cast<long long>(std::lround(value)));
}

/// Whole km/h, rounded down as the limit compares: "30 km/h".
std::string Kmh(float speed) {
    return std::to_string(static_cast<long long>(std::floor(std::fabs(speed)))) + " km/h";
}

}  // namespace

void DrivingRecord::Begin() {
    // m_entries keeps its old contents, because the readers stop at m_count.
    m_count = 0;
    m_leftOut = 0;
    m_pavementSeconds = 0.0f;
    m_onPavementMet = false;
    m_end = LevelEnd::Running;
    m_endValue = 0.0f;
}

void DrivingRecord::Met(RuleKind kind, bool passed) {
    if (m_end != LevelEnd::Running) return;
    if (m_count == kCapacity) {
        ++m_leftOut;
        return;
    }
    m_entries[m_count++] = {kind, passed};
}

void DrivingRecord::Answered(RuleKind kind) {
    if (m_end != LevelEnd::Running) return;
    // The search runs from the newest entry back, and the first match ends it even when already
    // passed. With one right-indicator prompt missed and a later one answered, another answer
    // leaves the older one failed.
    for (std::size_t i = m_count; i-- > 0;) {
        if (m_entries[i].kind != kind) continue;
        if (!m_entries[i].passed) m_entries[i].passed = true;
        return;
    }
}

void DrivingRecord::OnPavement(float seconds) {
    // The negated test also turns away a NaN, which would otherwise spoil the running total for
    // good.
    if (m_end != LevelEnd::Running || !(seconds > 0.0f)) return;
    if (!m_onPavementMet) {
        m_onPavementMet = true;
        // This entry only holds the row's place in the order; the seconds are summed apart from it
        // and read in Build.
        Met(RuleKind::Pavement, false);
    }
    m_pavementSeconds += seconds;
}

void DrivingRecord::End(LevelEnd how, float value) {
    if (m_end != LevelEnd::Running || how == LevelEnd::Running) return;
    m_end = how;
    m_endValue = value;
}

std::string DrivingRecord::Reason(float timeLimit) const {
    switch (m_end) {
        case LevelEnd::Running:
            return "";
        case LevelEnd::Completed:
            return "Level complete";
        case LevelEnd::Failed:
            return "The level was failed";
        case LevelEnd::TimeRanOut:
            // A limit of zero, which GamePlayScript::EndDrive passes when there is no countdown,
            // drops the number from the line.
            return timeLimit > 0.0f ? "Time ran out: all " + Whole(timeLimit) + " s used" : "Time ran out";
        case LevelEnd::Speeding:
            return "Too fast: " + Kmh(m_endValue) + " (" + Kmh(Player::kSpeedLimitKmh) + " or more fails)";
        case LevelEnd::OutOfLives:
            return "Out of lives: hit again after the last life";
    }
    return "";
}

std::optional<ReportRow> DrivingRecord::EndRow(LevelEnd how, float value) {
    switch (how) {
        case LevelEnd::Completed:
            return ReportRow{true, "Reached the finish"};
        case LevelEnd::TimeRanOut:
            return ReportRow{false, "Time ran out"};
        case LevelEnd::Speeding:
            return ReportRow{false, "Over the limit at " + Kmh(value)};
        case LevelEnd::OutOfLives:
            return ReportRow{false, "Hit with no life left"};
        case LevelEnd::Failed:
        case LevelEnd::Running:
            break;
    }
    return std::nullopt;
}

LevelReport DrivingRecord::Build(int level, float timeUsed, float timeLimit, int livesLeft) const {
    LevelReport report;
    report.level = level;
    report.completed = m_end == LevelEnd::Completed;
    report.timeUsed = timeUsed;
    report.timeLimit = timeLimit;
    report.livesLeft = livesLeft;
    report.reason = Reason(timeLimit);
    for (std::size_t i = 0; i < m_count; ++i) {
        const Entry& entry = m_entries[i];
        if (entry.kind == RuleKind::Pavement) {
            // Stretches are summed before this test: 0.4 s and 0.8 s make 1.2 s and one row saying
            // 1 s, while 0.9 s in all gives no row.
            if (m_pavementSeconds >= kPavementRowSeconds)
                report.rows.push_back(
                    {false, "Drove on the pavement for " + Whole(m_pavementSeconds) + " s"});
            continue;
        }
        report.rows.push_back({entry.passed, RowText(entry.kind, entry.passed)});
    }
    if (m_leftOut > 0) report.rows.push_back({false, std::to_string(m_leftOut) + " more rule points met"});
    if (std::optional<ReportRow> end = EndRow(m_end, m_endValue)) report.rows.push_back(*end);
    return report;
}

}  // namespace rr
