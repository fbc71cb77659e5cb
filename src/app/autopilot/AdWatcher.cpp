#include "app/autopilot/AdWatcher.hpp"

#include <optional>

#include "platform/adsdk/AdNetwork.hpp"
#include "platform/adsdk/ConsentService.hpp"

namespace rr {

AdWatcher::AdWatcher(AdWatcherSettings settings) : m_settings(settings) {}

bool AdWatcher::Act(AdNetwork& network, double now) {
    ConsentService& consent = network.Consent();
    if (consent.FormOnScreen()) {
        if (!m_formShown) {
            m_formShown = true;
            m_formSince = now;
        }
        if (now - m_formSince < m_settings.answerFormAfterSeconds) return true;
        consent.AcceptForm();
        ++m_forms;
        m_formShown = false;
    } else {
        m_formShown = false;
    }

    const std::optional<AdFormat> format = network.AdOnScreen();
    if (!format) {
        m_covered = false;
        return false;
    }
    // An ad can only appear while a frame runs, so one seen after a close is a new one.
    if (!m_covered) {
        m_covered = true;
        m_since = now;
        ++m_seen[static_cast<int>(*format)];
    }
    double closeAt = m_settings.closeAfterSeconds;
    if (IsRewardedFormat(*format)) {
        if (!network.RewardEarnedOnScreen()) {
            if (now - m_since < m_settings.rewardAfterSeconds) return true;
            if (network.EarnReward()) ++m_rewards;
            // The reward reaches the game in the next frame, with the ad still on screen.
            return true;
        }
        closeAt += m_settings.rewardAfterSeconds;
    }
    if (now - m_since < closeAt) return true;
    network.CloseAd();
    m_covered = false;
    return false;
}

int AdWatcher::SeenInAll() const {
    int all = 0;
    for (const int seen : m_seen) all += seen;
    return all;
}

}  // namespace rr
