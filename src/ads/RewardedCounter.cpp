/*
 * Counts the rewarded ads a player has watched towards a total and fires an event when the total
 * is reached. The count lives in the player preferences under a configurable key and is read back
 * each time the component is enabled, so progress outlasts the panel. A watch request goes through
 * the shared ads facade, and the count moves only when the reward callback arrives.
 */
#include "ads/RewardedCounter.hpp"

#include <climits>

#include "ads/AdsController.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Callback.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/PlayerPrefs.hpp"

namespace rr {

void RewardedCounter::OnEnable() {
    if (!_aS) _aS = GetGameObject().GetComponent<AudioSource>();
    _WatchCount = PlayerPrefs::GetInt(_PlayerPrefs, 0);
    ShowCount(_WatchedCountText, "_WatchedCountText", _WatchCount);
    ShowCount(_TotalCountText, "_TotalCountText", _TotalCount);
    // A panel whose goal was already met closes itself on being enabled. A total of 0 counts as
    // met from the start.
    if (_WatchCount >= _TotalCount) Destroyit();
}

void RewardedCounter::ShowRewarded() {}

void RewardedCounter::WatchRewardedAd() {
    AdsController* ads = AdsController::Instance.Get();
    if (!ads || _WatchCount >= _TotalCount) return;
    ads->ShowRewardedAd_Admob(Callback::Bind(*this, &RewardedCounter::Rewarded));
}

void RewardedCounter::Rewarded() {
    // The count only grows; at the largest 32-bit value it stays there.
    if (_WatchCount < INT_MAX) ++_WatchCount;
    // Stored and flushed before the sounds and the event, so the progress is already kept when
    // other code reacts to it.
    PlayerPrefs::SetInt(_PlayerPrefs, _WatchCount);
    PlayerPrefs::Save();
    ShowCount(_WatchedCountText, "_WatchedCountText", _WatchCount);

    AudioSource* source = _aS.Get();
    // With a total of 3, the first and second rewards play the counter sound and return; the third
    // plays the reward sound and invokes the event.
    if (_WatchCount < _TotalCount) {
        if (source)
            source->PlayOneShot(_CounterSound);
        else
            Log::Error("AudioSource  is Empty");  // the source's text is empty: there is none
        return;
    }
    if (source) source->PlayOneShot(_RewardSound);
    if (!_OnRewarded.Empty()) _OnRewarded.Invoke();
}

// Only deactivates the object, so it can be enabled again, and OnEnable then repeats the check.
void RewardedCounter::Destroyit() {
    GetGameObject().SetActive(false);
}

// `field` serves only the error message, naming which of the two texts is absent.
void RewardedCounter::ShowCount(const Ref<Text>& text, const char* field, int value) const {
    if (Text* shown = text.Get()) {
        shown->text = std::to_string(value);
        return;
    }
    Log::Error(std::string("RewardedCounter: ") + field +
               " is not set or its object is gone; count not shown");
}

void RewardedCounter::Describe(TypeBuilder<RewardedCounter>& t) {
    using R = RewardedCounter;
    t.Field("_PlayerPrefs", &R::_PlayerPrefs)
        .Field("_WatchedCountText", &R::_WatchedCountText)
        .Field("_TotalCountText", &R::_TotalCountText)
        .Field("_TotalCount", &R::_TotalCount)
        .Field("_RewardSound", &R::_RewardSound)
        .Field("_CounterSound", &R::_CounterSound)
        .Field("_OnRewarded", &R::_OnRewarded)
        .Field("_aS", &R::_aS);
    t.Op("ShowRewarded", &R::ShowRewarded).Op("WatchRewardedAd", &R::WatchRewardedAd);
}

}  // namespace rr
