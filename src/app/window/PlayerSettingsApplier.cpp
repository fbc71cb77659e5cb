/*
 * Carries preferences to the mixer, the input router and the window by comparing each stored value
 * with the one last applied, so an unchanged setting costs only a lookup. The frame cap has no
 * target to be handed to: it is worked out anew on each Apply and kept for FpsCap. StoreTiltLevel
 * goes the other way, writing to the store what a later Apply reads back.
 */
#include "app/window/PlayerSettingsApplier.hpp"

#include <SDL.h>

#include <cmath>
#include <optional>

#include "platform/audio/MixerAudio.hpp"
#include "platform/engine/store/PreferenceStore.hpp"
#include "platform/input/InputRouter.hpp"
#include "state/PreferenceKeys.hpp"

namespace rr::window {
namespace {

constexpr float kHundredths = 100.0f;

}  // namespace

void PlayerSettingsApplier::Apply(PreferenceStore& store, const Targets& targets) {
    const int music = store.GetInt(prefs::kMusicLevel, prefs::kDefaultLevel);
    const int effects = store.GetInt(prefs::kEffectsLevel, prefs::kDefaultLevel);
    // A mixer that opened since the last frame (the sound device opens after the first one) gets
    // both levels; one that had them gets what changed.
    if (targets.audio) {
        const bool fresh = targets.audio != m_levelsFor;
        if (fresh || music != m_musicLevel) targets.audio->SetMusicLevel(static_cast<float>(music) / 100.0f);
        if (fresh || effects != m_effectsLevel)
            targets.audio->SetEffectsLevel(static_cast<float>(effects) / 100.0f);
        m_levelsFor = targets.audio;
    }
    // Recorded even without a mixer, so it is the pointer comparison above that gets the levels to
    // one that opens later.
    m_musicLevel = music;
    m_effectsLevel = effects;

    if (targets.input) ApplyInput(store, *targets.input);
    ApplyWindow(store, targets.window);

    const int cap = store.GetInt(prefs::kFrameCap, prefs::kDefaultFrameCap);
    // The command line's cap comes first, then a stored cap above 0. With 0 stored, the software
    // renderer gets 60 and the accelerated one no cap.
    if (m_options.fpsCap)
        m_fpsCap = *m_options.fpsCap;
    else if (cap > 0)
        m_fpsCap = static_cast<double>(cap);
    else
        m_fpsCap = m_software ? kSoftwareFpsCap : 0.0;
}

void PlayerSettingsApplier::ApplyInput(PreferenceStore& store, InputRouter& input) {
    const int sensitivity = store.GetInt(prefs::kSteeringSensitivity, prefs::kDefaultSensitivity);
    if (sensitivity != m_sensitivity) {
        m_sensitivity = sensitivity;
        input.Settings().tiltSensitivity = static_cast<float>(sensitivity) / 100.0f;
    }
    const int rumble = store.GetInt(prefs::kRumble, prefs::kDefaultRumble) == 1 ? 1 : 0;
    if (rumble != m_rumble) {
        m_rumble = rumble;
        input.Settings().rumble = rumble == 1;
    }
    const int levelSet = store.GetInt(prefs::kTiltLevelSet) == 1 ? 1 : 0;
    const int level = store.GetInt(prefs::kTiltLevel);
    // 0 is a real level, so the flag's starting -1 is what makes the first reading count as a
    // change. A level not set reaches the router as an empty optional.
    if (levelSet != m_tiltLevelSet || level != m_tiltLevel) {
        m_tiltLevelSet = levelSet;
        m_tiltLevel = level;
        std::optional<float> degrees;
        if (levelSet == 1) degrees = static_cast<float>(level) / kHundredths;
        input.SetPlayerTiltLevel(degrees);
    }
}

void PlayerSettingsApplier::ApplyWindow(PreferenceStore& store, SDL_Window* window) {
    // On the first reading a window opened fullscreen from the command line stays so.
    const int fullscreen = store.GetInt(prefs::kFullscreen) == 1 ? 1 : 0;
    const bool firstReading = m_fullscreen < 0;
    const bool change = firstReading ? fullscreen == 1 && !m_options.fullscreen : fullscreen != m_fullscreen;
    if (change && window)
        SDL_SetWindowFullscreen(window, fullscreen ? Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP} : Uint32{0});
    m_fullscreen = fullscreen;
}

void PlayerSettingsApplier::StoreTiltLevel(PreferenceStore& store, float degrees) {
    // Kept to a hundredth of a degree, turned into -180..180 so it fits its documented range.
    const float turn = std::isfinite(degrees) ? std::remainder(degrees, 360.0f) : 0.0f;
    store.SetInt(prefs::kTiltLevel, static_cast<int>(std::lround(turn * kHundredths)));
    store.SetInt(prefs::kTiltLevelSet, 1);
}

}  // namespace rr::window
