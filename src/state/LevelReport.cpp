/*
 * Scores a finished drive from its completion flag and rule rows, ranks it against another report
 * and formats it as text. Nothing derived is stored: stars are counted from the rows at each call,
 * so they follow later changes to the rows.
 */
#include "state/LevelReport.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rr {
namespace {

constexpr const char* kTick = "\u2713";   // ✓
constexpr const char* kCross = "\u2717";  // ✗
constexpr const char* kFullStar = "\u2605";
constexpr const char* kEmptyStar = "\u2606";

std::string WholeSeconds(float seconds) {
    // Negative times show as 0 s, and halves round up: 40.5 gives 41 s.
    return std::to_string(static_cast<long long>(std::lround(std::max(0.0f, seconds)))) + " s";
}

}  // namespace

int LevelReport::Crosses() const {
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [](const ReportRow& r) { return !r.passed; }));
}

int LevelReport::Stars() const {
    if (!completed) return 0;
    // One cross leaves 2 stars; five would give -2, which is raised to 1.
    return std::max(1, kMaxStars - Crosses());
}

bool LevelReport::BetterThan(const LevelReport& other) const {
    if (Stars() != other.Stars()) return Stars() > other.Stars();
    if (completed != other.completed) return completed;
    // Strictly less, so an equal report is not better.
    return timeUsed < other.timeUsed;
}

std::string LevelReport::StarText(int stars) {
    std::string text;
    for (int i = 0; i < kMaxStars; ++i) text += i < stars ? kFullStar : kEmptyStar;
    return text;
}

std::string LevelReport::TimeText() const {
    // Written as a negation so that a NaN limit also counts as none.
    if (!(timeLimit > 0.0f)) return WholeSeconds(timeUsed);
    return WholeSeconds(timeUsed) + " of " + WholeSeconds(timeLimit);
}

std::string LevelReport::Line() const {
    char head[96];
    // The level is shown 1-based, and "failed" is padded to the width of "completed" so that lines
    // align.
    std::snprintf(head, sizeof head, "level %2d  %s %d/%d  %-9s  ", level + 1, StarText(Stars()).c_str(),
                  Stars(), kMaxStars, completed ? "completed" : "failed");
    std::string line = head + TimeText() + "  lives " + std::to_string(livesLeft) + ":";
    if (rows.empty()) line += " no rule points met";
    for (std::size_t i = 0; i < rows.size(); ++i)
        line += std::string(i == 0 ? " " : "; ") + (rows[i].passed ? kTick : kCross) + " " + rows[i].line;
    return line;
}

}  // namespace rr
