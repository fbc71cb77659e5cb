#pragma once
// What must hold after every frame of the game, whatever the player (or the monkey) did: the
// checks read one frame's observation (MonkeyFrame, gathered by the Monkey from the engine) and
// remember across frames only what the rules need (the levels skipped, the rewards paid).
//
//   errors   no error line outside the known ones (kKnownErrors: what the monkey's own faults,
//            such as an ad that does not load, make the game say)
//   cash     never negative, never above 2147483647
//   levels   every completed level after the first follows one completed or skipped by a reward,
//            so the levels unlocked run from the first without a gap the player did not skip
//   vehicle  the selected vehicle is owned whenever the level scene runs
//   ads      no ad requested before consent is gathered (or its gathering failed, when the game
//            starts the ads without it), nor on a device below the memory gate
//   rewards  a reward paid only for a rewarded ad whose reward was earned, at most once per ad,
//            and only while the one who asked for it is alive
//   clock    game time runs unless a pause (the app in the background, the level's pause or fail
//            panel) or an ad (its countdown panel, a full-screen ad, the consent form) holds it

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

/// A reward the game paid in one frame, as the monkey attributes it.
struct RewardPaid {
    /// Which rewarded ad it belongs to (the monkey numbers the rewarded ads that came on screen
    /// from 1); 0 when no rewarded ad had its reward earned yet.
    int ad = 0;
    /// Whether the component that showed the ad was alive when the reward arrived.
    bool requesterAlive = true;
    /// The level the reward moved on from (0-based).
    int skippedLevel = 0;
};

/// One frame of the game, as the checks see it.
struct MonkeyFrame {
    /// Error lines written during the frame.
    std::vector<std::string> errors;
    /// The saved cash, read wide so that a wrapped or widened value shows as it is.
    std::int64_t cash = 0;
    /// By 0-based level: its "level" key says completed.
    std::vector<bool> completed;
    /// The level scene is active and has started.
    bool levelRunning = false;
    int selectedVehicle = 0;
    /// By vehicle: bought, or free. Empty while the garage's prices are unknown.
    std::vector<bool> owned;
    /// Ad loads the app has requested in this start of the app, every format together.
    int adRequests = 0;
    /// The consent service lets ads be requested.
    bool consentGiven = false;
    /// A consent update or the consent form failed in this start: the game then starts the ad SDK
    /// without consent, as it must, and may request ads.
    bool consentGatheringFailed = false;
    /// The device's memory is below the ad gate's minimum.
    bool lowMemory = false;
    std::vector<RewardPaid> rewardsPaid;
    float timeScale = 1.0f;
    /// A pause or an ad holds the game clock (see the top of this file).
    bool clockHeld = false;
    /// The active scene changed in this frame (its set-up, which sets the clock, is still to run).
    bool sceneChanged = false;
};

/// Error lines the game writes when the world around it fails as the monkey makes it fail. Each
/// is a prefix of the line.
extern const std::vector<std::string_view> kKnownErrors;

class MonkeyInvariants {
public:
    /// After a frame: the first rule broken, as a line naming the rule and what broke it, or
    /// nothing.
    std::optional<std::string> Check(const MonkeyFrame& frame);
    /// The app has been started again on the same data directory: a new run of the app, the
    /// same player.
    void Restarted();

private:
    std::optional<std::string> CheckErrors(const MonkeyFrame& frame) const;
    std::optional<std::string> CheckCash(const MonkeyFrame& frame) const;
    std::optional<std::string> CheckLevels(const MonkeyFrame& frame) const;
    std::optional<std::string> CheckVehicle(const MonkeyFrame& frame) const;
    std::optional<std::string> CheckAds(const MonkeyFrame& frame) const;
    std::optional<std::string> CheckRewards(const MonkeyFrame& frame);
    std::optional<std::string> CheckClock(const MonkeyFrame& frame) const;

    std::set<int> m_skipped;       // levels moved on from by a reward, over every start of the app
    std::set<int> m_paidAds;       // rewarded ads that have paid
    bool m_everConsented = false;  // in this start of the app
};

}  // namespace rr
