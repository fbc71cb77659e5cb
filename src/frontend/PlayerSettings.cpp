/*
 * Steps, toggles and cycles saved preferences and redraws the screen's value texts from them.
 * Apart from the tilt request, an operation reads the stored value, works out the next one, stores
 * it and calls ShowValues, which rereads every preference instead of taking values from its
 * caller. The store is thus the one source of what is shown, and `m_tiltShown` is the only state
 * kept here. Update compares it with the current tilt name each frame, since that change arrives
 * without a button press.
 */
#include "frontend/PlayerSettings.hpp"

#include <algorithm>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/DeviceRequests.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/PlayerPrefs.hpp"
#include "state/PreferenceKeys.hpp"

namespace rr {
namespace {

// `field` serves only the error line. ShowValues comes through here for every text, so one that is
// not set logs again on each refresh, while the others are still written.
void Show(const Ref<Text>& ref, std::string_view field, const std::string& value) {
    Text* text = ref.Get();
    if (!text) {
        Log::Error("PlayerSettings: " + std::string(field) +
                   " is not set or its object is gone; step skipped");
        return;
    }
    text->text = value;
}

// `fallback` must be the one the matching Step call uses; otherwise the first press would count
// from a different number than the one on screen.
std::string Percent(std::string_view key, int fallback) {
    return std::to_string(PlayerPrefs::GetInt(key, fallback)) + "%";
}

// A cap outside the cycle is shown as it is saved: 45 reads "45" until the next press.
std::string FrameCapName(int cap) {
    return cap == prefs::kUnlimitedFrames ? "Vsync" : std::to_string(cap);
}

}  // namespace

void PlayerSettings::Start() {
    ShowValues();
}

// Refreshes only on a change of name, so the texts are not rebuilt and the preferences not reread
// every frame.
void PlayerSettings::Update() {
    if (TiltLevelName() != m_tiltShown) ShowValues();
}

void PlayerSettings::SensitivityUp() {
    Step(prefs::kSteeringSensitivity, prefs::kDefaultSensitivity, kSensitivityStep, prefs::kMinSensitivity,
         prefs::kMaxSensitivity);
}
void PlayerSettings::SensitivityDown() {
    Step(prefs::kSteeringSensitivity, prefs::kDefaultSensitivity, -kSensitivityStep, prefs::kMinSensitivity,
         prefs::kMaxSensitivity);
}
void PlayerSettings::MusicLevelUp() {
    Step(prefs::kMusicLevel, prefs::kDefaultLevel, kLevelStep, 0, prefs::kMaxLevel);
}
void PlayerSettings::MusicLevelDown() {
    Step(prefs::kMusicLevel, prefs::kDefaultLevel, -kLevelStep, 0, prefs::kMaxLevel);
}
void PlayerSettings::EffectsLevelUp() {
    Step(prefs::kEffectsLevel, prefs::kDefaultLevel, kLevelStep, 0, prefs::kMaxLevel);
}
void PlayerSettings::EffectsLevelDown() {
    Step(prefs::kEffectsLevel, prefs::kDefaultLevel, -kLevelStep, 0, prefs::kMaxLevel);
}

void PlayerSettings::ToggleFullscreen() {
    // Anything but 1 counts as off here and in ShowValues, so a saved 2 reads "Off" and the next
    // press stores 1.
    PlayerPrefs::SetInt(prefs::kFullscreen, PlayerPrefs::GetInt(prefs::kFullscreen) == 1 ? 0 : 1);
    ShowValues();
}

void PlayerSettings::NextFrameCap() {
    // A saved value outside the cycle (an older build's, a hand edit) starts it over at 30.
    const int cap = PlayerPrefs::GetInt(prefs::kFrameCap, prefs::kDefaultFrameCap);
    // Unlimited has no test of its own: it falls to the last branch, which also catches unknown
    // values, so both lead to 30.
    const int next = cap == 30 ? 60 : cap == 60 ? prefs::kUnlimitedFrames : 30;
    PlayerPrefs::SetInt(prefs::kFrameCap, next);
    ShowValues();
}

void PlayerSettings::ToggleRumble() {
    // Read with the same default as the text in ShowValues, so the first press, with nothing saved
    // yet, flips what the player sees.
    const bool on = PlayerPrefs::GetInt(prefs::kRumble, prefs::kDefaultRumble) == 1;
    PlayerPrefs::SetInt(prefs::kRumble, on ? 0 : 1);
    ShowValues();
}

void PlayerSettings::TakeTiltLevel() {
    DeviceRequests::Of(Engine::Current()).RequestTiltLevel();
    // Redraws at once so that a pending request shows on the press itself; Update notices when it
    // ends.
    ShowValues();
}

std::string_view PlayerSettings::TiltLevelName() const {
    // The pending request is tested first: when a level is taken again, the earlier one is still
    // saved and would otherwise keep the text at "Set".
    if (DeviceRequests::Of(Engine::Current()).TiltLevelPending()) return "Hold still";
    return PlayerPrefs::GetInt(prefs::kTiltLevelSet) == 1 ? "Set" : "Auto";
}

void PlayerSettings::Step(std::string_view key, int fallback, int step, int lowest, int highest) {
    const int value = PlayerPrefs::GetInt(key, fallback);
    // Clamping comes after the addition, so a value off the step grid still lands on the end: a
    // music level of 5 stepped down gives -5, stored as 0, and the next press up gives 10. A saved
    // value beyond the range is pulled back by the first press too.
    PlayerPrefs::SetInt(key, std::clamp(value + step, lowest, highest));
    ShowValues();
}

void PlayerSettings::ShowValues() {
    Show(sensitivityText, "sensitivityText",
         Percent(prefs::kSteeringSensitivity, prefs::kDefaultSensitivity));
    Show(musicLevelText, "musicLevelText", Percent(prefs::kMusicLevel, prefs::kDefaultLevel));
    Show(effectsLevelText, "effectsLevelText", Percent(prefs::kEffectsLevel, prefs::kDefaultLevel));
    Show(fullscreenText, "fullscreenText", PlayerPrefs::GetInt(prefs::kFullscreen) == 1 ? "On" : "Off");
    Show(frameCapText, "frameCapText",
         FrameCapName(PlayerPrefs::GetInt(prefs::kFrameCap, prefs::kDefaultFrameCap)));
    Show(rumbleText, "rumbleText",
         PlayerPrefs::GetInt(prefs::kRumble, prefs::kDefaultRumble) == 1 ? "On" : "Off");
    // Recorded whether or not the text exists; without this, Update would see a difference and
    // refresh every frame. The view stays valid because TiltLevelName returns string literals.
    m_tiltShown = TiltLevelName();
    Show(tiltLevelText, "tiltLevelText", std::string(m_tiltShown));
}

void PlayerSettings::Describe(TypeBuilder<PlayerSettings>& t) {
    t.Field("sensitivityText", &PlayerSettings::sensitivityText)
        .Field("musicLevelText", &PlayerSettings::musicLevelText)
        .Field("effectsLevelText", &PlayerSettings::effectsLevelText)
        .Field("fullscreenText", &PlayerSettings::fullscreenText)
        .Field("frameCapText", &PlayerSettings::frameCapText)
        .Field("rumbleText", &PlayerSettings::rumbleText)
        .Field("tiltLevelText", &PlayerSettings::tiltLevelText)
        .Op("SensitivityUp", &PlayerSettings::SensitivityUp)
        .Op("SensitivityDown", &PlayerSettings::SensitivityDown)
        .Op("MusicLevelUp", &PlayerSettings::MusicLevelUp)
        .Op("MusicLevelDown", &PlayerSettings::MusicLevelDown)
        .Op("EffectsLevelUp", &PlayerSettings::EffectsLevelUp)
        .Op("EffectsLevelDown", &PlayerSettings::EffectsLevelDown)
        .Op("ToggleFullscreen", &PlayerSettings::ToggleFullscreen)
        .Op("NextFrameCap", &PlayerSettings::NextFrameCap)
        .Op("ToggleRumble", &PlayerSettings::ToggleRumble)
        .Op("TakeTiltLevel", &PlayerSettings::TakeTiltLevel);
}

}  // namespace rr
