#pragma once
// What the ad SDK shows on the screen now, as the window front end draws it: the banners on
// display in their slots, the full-screen ad (or a clicked banner's page) over everything, its
// close control, the time left until a rewarded ad's reward is due, and the consent form. The
// SDK decides all of it; whoever draws it only reads this.

#include <optional>
#include <vector>

#include "platform/adsdk/AdFormat.hpp"
#include "platform/adsdk/AdPosition.hpp"
#include "platform/adsdk/AdSize.hpp"

namespace rr {

struct AdScreen {
    struct Banner {
        AdPosition position = AdPosition::Top;
        AdSize size = AdSize::Banner();  ///< dp
    };

    /// Banner views on display, oldest first (a later one is drawn over an earlier one).
    std::vector<Banner> banners;
    /// The format of the full-screen ad on screen; Banner while a clicked banner's page is open.
    std::optional<AdFormat> fullScreen;
    /// Whether the player can close what covers the screen now. Always so while anything does,
    /// but for the ask below, which is answered instead: the player may close an ad at once (the
    /// autopilot and the play scripts' `ad close` do).
    bool closeAvailable = false;
    /// A rewarded ad on screen whose reward is not earned yet: real seconds of watching left
    /// before it is due (0 once it is). Earning it stays the player's action.
    std::optional<double> rewardSecondsLeft;
    /// The player tapped close on a rewarded ad before its reward was due: the ad asks, over
    /// itself, whether to close it and lose the reward or keep watching (CloseAskRects,
    /// AdLayout.hpp); its countdown waits for the answer.
    bool closeAsk = false;
    /// The reward of the rewarded ad on screen has been earned.
    bool rewardEarned = false;
    /// The consent form is on screen, waiting for the player's answer.
    bool consentForm = false;
};

}  // namespace rr
