#pragma once
// The player's side of what covers the screen, headless: the full-screen ads the game shows and
// the consent form. A full-screen ad stays up until the player closes it; the player looks at it
// for a moment of real time first, and sits through a rewarded ad until its reward is earned
// before closing it. A consent form is answered by accepting it. While anything covers the screen
// the player can touch nothing else, so the controls wait for Act to say the screen is clear.
//
// Times are real time on the engine's clock (fixed frames headless, so a run is repeatable); the
// game-time scale, which a level's fail panel sets to 0, does not hold them.

#include <array>

#include "platform/adsdk/AdFormat.hpp"

namespace rr {

class AdNetwork;

struct AdWatcherSettings {
    /// Real seconds a full-screen ad is looked at before the player closes it.
    double closeAfterSeconds = 1.5;
    /// Real seconds of a rewarded ad before its reward is earned; it is closed closeAfterSeconds
    /// after that.
    double rewardAfterSeconds = 1.5;
    /// Real seconds the consent form is read before the player accepts it.
    double answerFormAfterSeconds = 1.0;
};

class AdWatcher {
public:
    explicit AdWatcher(AdWatcherSettings settings = {});

    /// Looks at the screen of `network` at real time `now` (seconds) and does what the player
    /// does about what covers it. Call once before every frame. True while something covers the
    /// screen (after this call's action: an ad closed now leaves the screen clear).
    bool Act(AdNetwork& network, double now);

    /// Full-screen ads of `format` that have been on screen (and the pages of clicked banners,
    /// under Banner).
    int Seen(AdFormat format) const { return m_seen[static_cast<int>(format)]; }
    /// Every full-screen ad that has been on screen.
    int SeenInAll() const;
    /// Rewards earned by watching rewarded ads.
    int RewardsEarned() const { return m_rewards; }
    /// Consent forms accepted.
    int FormsAnswered() const { return m_forms; }

private:
    AdWatcherSettings m_settings;
    bool m_covered = false;  // an ad was on screen at the last look, and not closed since
    double m_since = 0.0;    // real time it was first seen
    bool m_formShown = false;
    double m_formSince = 0.0;
    std::array<int, kAdFormatCount> m_seen{};
    int m_rewards = 0;
    int m_forms = 0;
};

}  // namespace rr
