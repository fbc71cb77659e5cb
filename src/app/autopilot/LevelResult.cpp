/*
 * Judges whether a level was driven cleanly and formats its result as one line of text, with the
 * reasons added when a completed level was not clean.
 */
#include "app/autopilot/LevelResult.hpp"

#include <cmath>
#include <cstdio>

namespace rr {

bool LevelResult::IsClean() const {
    return completed && lives >= livesAtStart && timeLimit > 0.0f &&
           timeLimit - timeUsed >= kCleanTimeShare * timeLimit && warnings == 0 && missed.empty();
}

std::string LevelResult::Line() const {
    const char* outcome = completed ? "completed" : "failed";
    if (skipped) outcome = "skipped";
    char line[160];
    std::snprintf(line, sizeof line, "level %2d  %-9s  %6.1f s of %4.0f s  lives %d  cash %6d", level,
                  outcome, static_cast<double>(timeUsed), static_cast<double>(timeLimit), lives, cash);
    // Copied out before the buffer is reused for the time note below.
    std::string text = line;
    if (timedOut) text += "  (neither finished nor failed in time)";
    if (completed && !IsClean()) {
        if (const int lost = livesAtStart - lives; lost > 0)
            text += "  (lost " + std::to_string(lost) + (lost == 1 ? " life)" : " lives)");
        // Without a time limit the share is 0, which avoids a division by zero and agrees with
        // IsClean's refusal.
        const float left = timeLimit > 0.0f ? (timeLimit - timeUsed) / timeLimit : 0.0f;
        if (left < kCleanTimeShare) {
            // Rounded down so that a share just short of the limit doesn't print as 20%: 96.1 s
            // used of 120 s leaves 19.9%, shown as 19%.
            std::snprintf(line, sizeof line, "  (only %.0f%% of the time left)", std::floor(100.0 * left));
            text += line;
        }
        if (warnings > 0)
            text += "  (hit " + std::to_string(warnings) + (warnings == 1 ? " obstacle)" : " obstacles)");
        for (const std::string& point : missed) text += "  (missed " + point + ")";
    }
    return text;
}

}  // namespace rr
