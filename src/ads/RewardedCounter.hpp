#pragma once
// A panel that asks the player to watch a number of rewarded ads to earn something. It shows how
// many have been watched and the goal, keeps the count in the preference store under its own key
// (so several counters can live side by side), plays a short sound for each counted view, plays
// the reward sound and fires `_OnRewarded` when the goal is reached, and hides itself whenever it
// is shown again once the goal has been reached. The count survives restarts and only grows.
//
// How a watched ad reaches it: the panel's watch button calls WatchRewardedAd, which asks the ads
// facade for a rewarded ad with Rewarded as the reward callback, bound to this counter. Each
// reward the player earns counts one view; a reward that arrives after the counter is gone
// counts nothing, and an ad that is not shown counts nothing either.

#include <string>

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/core/EventList.hpp"
#include "platform/engine/core/UiTypes.hpp"
#include "platform/engine/sound/AudioSource.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr {

class RewardedCounter : public Component {
public:
    /// The preference key that holds this counter's count (absent reads 0).
    std::string _PlayerPrefs;
    /// Shows the watched count, in plain decimal.
    Ref<Text> _WatchedCountText;
    /// Shows the goal, in plain decimal.
    Ref<Text> _TotalCountText;
    /// The goal: views needed for the reward.
    int _TotalCount = 0;
    /// Played once when the goal is reached.
    AudioClip _RewardSound;
    /// Played once for each counted view below the goal.
    AudioClip _CounterSound;
    /// Fired once, by the view that reaches the goal.
    EventList _OnRewarded;
    /// Plays both clips; when unset, the sound source on the counter's own object is taken each
    /// time the counter is shown.
    Ref<AudioSource> _aS;

    /// Each time the panel is shown: finds the sound source, reads the count, shows count and
    /// goal, and hides the counter's object once the count has reached the goal.
    void OnEnable() override;

    /// The panel's button; does nothing.
    void ShowRewarded();
    /// The panel's watch button: a rewarded ad from the ads facade whose reward counts one view.
    /// Does nothing while the facade is absent or once the goal has been reached, so the reward
    /// of the goal is never fired twice from this panel.
    void WatchRewardedAd();

    /// The scene fields, ShowRewarded and WatchRewardedAd.
    static void Describe(TypeBuilder<RewardedCounter>& t);

private:
    /// Counts one watched ad: saved and flushed at once, shown, then the counter sound below the
    /// goal, or the reward sound and `_OnRewarded` on reaching it. It does not hide the panel;
    /// the next OnEnable does.
    void Rewarded();
    /// Hides the counter's own object.
    void Destroyit();

    /// Writes `value` to `text`, or an error line naming `field` when it is unset.
    void ShowCount(const Ref<Text>& text, const char* field, int value) const;

    int _WatchCount = 0;  ///< the watched count, as last read from or written to the store
};

}  // namespace rr
