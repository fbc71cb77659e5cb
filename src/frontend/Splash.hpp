#pragma once
// The splash scene's controller, where the app starts. On the first run it keeps the privacy
// notice on screen until the player accepts it; the acceptance is saved under "Privac" at once,
// and 2 s of game time later the main menu loads. On later runs the notice is skipped: the
// loading screen is up from the first frame and the menu loads 2 s later. Any "Privac" value
// other than 1 counts as not accepted.

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class Splash : public Component {
public:
    static constexpr float kMenuDelaySeconds = 2.0f;  ///< game time from acceptance (or skip) to the load

    // --- scene fields, in the editor's order -----------------------------------------------
    /// The privacy notice panel.
    Ref<GameObject> privacypanel;
    /// The loading screen shown while the menu is about to load.
    Ref<GameObject> Loading;

    /// Keeps the screen on; skips the notice when it was accepted on an earlier run.
    void Start() override;

    /// The accept control: saves the acceptance, swaps the notice for the loading screen and
    /// loads the menu 2 s of game time later.
    void privacysave();
    /// The privacy-policy link: opens the privacy-policy page (the menu's PPolicy page).
    void ppolicy();
    /// Loads the main menu by its build index; run by name 2 s after the notice is accepted or
    /// skipped.
    void DelayPrivac();

    static void Describe(TypeBuilder<Splash>& t);

private:
    /// Hides the notice, shows the loading screen and schedules DelayPrivac.
    void LeaveForMenu();
};

}  // namespace rr
