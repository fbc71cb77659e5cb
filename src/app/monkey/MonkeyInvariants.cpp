/*
 * Judges one frame's observation against the rules and returns the first one broken as a line of
 * text. Check is called once per frame, in frame order, because skips, paid ads and consent seen
 * in earlier frames decide what later ones may show. Restarted has to be called at each new start
 * of the app, or consent from the run before would still count.
 */
#include "app/monkey/MonkeyInvariants.hpp"

#include <algorithm>
#include <climits>

namespace rr {

// Empty: an ad that does not load or show, a consent form that fails, a device without the memory
// for ads, a restart, are all things the game expects and reports as plain lines. A line added
// here is a line a player's ordinary play makes the game write as an error.
const std::vector<std::string_view> kKnownErrors = {};

namespace {

// Matches by prefix, so a known line may end in varying details. With an empty list nothing
// matches and any error line breaks the rule.
bool Known(std::string_view line) {
    return std::any_of(kKnownErrors.begin(), kKnownErrors.end(),
                       [&](std::string_view known) { return line.starts_with(known); });
}

}  // namespace

std::optional<std::string> MonkeyInvariants::Check(const MonkeyFrame& frame) {
    // Rewards first: they record the skips that the level rule allows in the same frame.
    if (auto broken = CheckRewards(frame)) return broken;
    // Kept once set, because adRequests counts loads since the start: consent that is withdrawn
    // later must not condemn earlier requests. Set ahead of CheckAds, so consent and the first
    // request may come in the same frame.
    if (frame.consentGiven || frame.consentGatheringFailed) m_everConsented = true;
    // The order decides which rule is named when several break at once. CheckRewards cannot join
    // this list: it is not const, so its pointer has another type.
    for (auto check :
         {&MonkeyInvariants::CheckErrors, &MonkeyInvariants::CheckCash, &MonkeyInvariants::CheckLevels,
          &MonkeyInvariants::CheckVehicle, &MonkeyInvariants::CheckAds, &MonkeyInvariants::CheckClock}) {
        if (auto broken = (this->*check)(frame)) return broken;
    }
    return std::nullopt;
}

// Skips and paid ads are kept: the player's saved levels outlive a restart, and the monkey goes on
// numbering its ads.
void MonkeyInvariants::Restarted() {
    m_everConsented = false;
}

std::optional<std::string> MonkeyInvariants::CheckErrors(const MonkeyFrame& frame) const {
    for (const std::string& line : frame.errors)
        if (!Known(line)) return "errors: an error line outside the known ones: " + line;
    return std::nullopt;
}

std::optional<std::string> MonkeyInvariants::CheckCash(const MonkeyFrame& frame) const {
    if (frame.cash < 0 || frame.cash > INT_MAX)
        return "cash: the cash is " + std::to_string(frame.cash) + ", outside 0 to 2147483647";
    return std::nullopt;
}

std::optional<std::string> MonkeyInvariants::CheckLevels(const MonkeyFrame& frame) const {
    // Starts at 1 since the first level needs nothing before it. If levels 0 and 2 are completed
    // and 1 is not, n = 2 looks for 1 among the skipped; without it the message says level 3 is
    // completed but level 2 is not, counting from 1.
    for (std::size_t n = 1; n < frame.completed.size(); ++n) {
        if (!frame.completed[n]) continue;
        const int before = static_cast<int>(n) - 1;
        if (frame.completed[n - 1] || m_skipped.contains(before)) continue;
        return "levels: level " + std::to_string(n + 1) + " is completed, but level " + std::to_string(n) +
               " was neither completed nor skipped: the levels unlocked have a gap";
    }
    return std::nullopt;
}

std::optional<std::string> MonkeyInvariants::CheckVehicle(const MonkeyFrame& frame) const {
    // Until the prices are learnt, owned is empty and there is nothing to judge by.
    if (!frame.levelRunning || frame.owned.empty()) return std::nullopt;
    const int v = frame.selectedVehicle;
    // The range is tested before the index is used, so a selection outside the garage is reported
    // as not owned.
    if (v >= 0 && static_cast<std::size_t>(v) < frame.owned.size() &&
        frame.owned[static_cast<std::size_t>(v)])
        return std::nullopt;
    return "vehicle: a level runs with vehicle " + std::to_string(v) + ", which is not owned";
}

std::optional<std::string> MonkeyInvariants::CheckAds(const MonkeyFrame& frame) const {
    if (frame.adRequests == 0) return std::nullopt;
    // Comes before consent: on such a device a request is wrong even with consent.
    if (frame.lowMemory)
        return "ads: " + std::to_string(frame.adRequests) +
               " ads requested on a device below the memory gate";
    if (!m_everConsented)
        return "ads: " + std::to_string(frame.adRequests) + " ads requested before consent was gathered";
    return std::nullopt;
}

std::optional<std::string> MonkeyInvariants::CheckRewards(const MonkeyFrame& frame) {
    for (const RewardPaid& paid : frame.rewardsPaid) {
        if (paid.ad == 0) return std::string("rewards: a reward paid with no rewarded ad's reward earned");
        if (!paid.requesterAlive)
            return "rewards: the reward of rewarded ad " + std::to_string(paid.ad) +
                   " paid after the one who asked for it was gone";
        // insert reports false for a number already in the set, which is how a second payment
        // shows. The skip below is recorded only for a reward that passed all three tests.
        if (!m_paidAds.insert(paid.ad).second)
            return "rewards: rewarded ad " + std::to_string(paid.ad) + " paid its reward twice";
        m_skipped.insert(paid.skippedLevel);
    }
    return std::nullopt;
}

std::optional<std::string> MonkeyInvariants::CheckClock(const MonkeyFrame& frame) const {
    // A scene change excuses a stopped clock for that frame alone; if it is still stopped and
    // unheld on the next, the rule breaks.
    if (frame.timeScale > 0.0f || frame.clockHeld || frame.sceneChanged) return std::nullopt;
    return "clock: game time is stopped (time scale " + std::to_string(frame.timeScale) +
           ") while no pause and no ad holds it";
}

}  // namespace rr
