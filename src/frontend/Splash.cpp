/*
 * Leads to the main menu by one route with two entries: Start, when the acceptance is already
 * saved, and privacysave, when the player gives it. Both end in LeaveForMenu, which swaps the
 * panels and leaves the load to a timed call of DelayPrivac.
 */
#include "frontend/Splash.hpp"

#include <string>
#include <string_view>

#include "frontend/WebLinks.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Application.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/PlayerPrefs.hpp"
#include "platform/engine/core/SceneManager.hpp"
#include "state/PreferenceKeys.hpp"
#include "state/Scenes.hpp"

namespace rr {
namespace {

void SetShown(const Ref<GameObject>& object, std::string_view field, bool shown) {
    if (GameObject* o = object.Get()) {
        o->SetActive(shown);
        return;
    }
    Log::Error("Splash: " + std::string(field) + " is not set or its object is gone; step skipped");
}

}  // namespace

void Splash::Start() {
    Application::SetScreenNeverSleep(true);
    if (PlayerPrefs::GetInt(prefs::kPrivacy) == 1) LeaveForMenu();
}

void Splash::privacysave() {
    // Stored before the delay begins, so quitting during the loading screen does not bring the
    // notice back.
    PlayerPrefs::SetInt(prefs::kPrivacy, 1);
    LeaveForMenu();
}

void Splash::ppolicy() {
    WebLinks::Open(WebPage::PrivacyPolicy, "Splash.ppolicy");
}

void Splash::DelayPrivac() {
    SceneManager::LoadScene(scenes::kMainMenu);
}

void Splash::LeaveForMenu() {
    // A missing panel only logs an error; the menu is still scheduled below.
    SetShown(privacypanel, "privacypanel", false);
    SetShown(Loading, "Loading", true);
    // The name is a plain string the compiler cannot check: keep it equal to the one registered in
    // Describe.
    Invoke("DelayPrivac", kMenuDelaySeconds);
}

void Splash::Describe(TypeBuilder<Splash>& t) {
    t.Field("privacypanel", &Splash::privacypanel)
        .Field("Loading", &Splash::Loading)
        .Op("privacysave", &Splash::privacysave)
        .Op("ppolicy", &Splash::ppolicy)
        .Op("DelayPrivac", &Splash::DelayPrivac);
}

}  // namespace rr
