#pragma once
// The player's settings, from the preference store to what they set: the window's fullscreen and
// the frame cap, the mixer's music and effects levels, the input router's steering sensitivity,
// tilt level and rumble. Once a frame, before the engine's frame: a few lookups, and a value is
// handed on only when its preference changed. The level the router takes for the player comes
// back through StoreTiltLevel, so it is kept across runs under its own preference.
//
// The game's music and sound switches are not settings here: they set the sources' volumes,
// which the levels only scale, so a switch that is off stays silent at any level.

#include "app/window/WindowOptions.hpp"

struct SDL_Window;

namespace rr {
class InputRouter;
class MixerAudio;
class PreferenceStore;
}  // namespace rr

namespace rr::window {

class PlayerSettingsApplier {
public:
    /// What the settings reach; the window and the mixer may be absent (no audio device; tests).
    struct Targets {
        SDL_Window* window = nullptr;
        MixerAudio* audio = nullptr;
        InputRouter* input = nullptr;
    };

    /// `software`: the frames are drawn by SDL's software renderer, which no vsync paces.
    PlayerSettingsApplier(const WindowOptions& options, bool software) : m_options(options), m_software(software) {}

    void Apply(PreferenceStore& store, const Targets& targets);
    /// Frames per second at most, 0 for none; a cap from the command line wins over the player's.
    double FpsCap() const { return m_fpsCap; }

    /// Keeps `degrees`, a tilt level the player took, as the settings' tilt level.
    static void StoreTiltLevel(PreferenceStore& store, float degrees);

    /// Without vsync to pace it (the software renderer), a frame rate a display shows and a
    /// phone's battery survives.
    static constexpr double kSoftwareFpsCap = 60.0;

private:
    void ApplyWindow(PreferenceStore& store, SDL_Window* window);
    void ApplyInput(PreferenceStore& store, InputRouter& input);

    const WindowOptions& m_options;
    bool m_software;
    // The values last applied; -1: none yet, so the first reading applies everything.
    int m_sensitivity = -1;
    int m_musicLevel = -1;
    int m_effectsLevel = -1;
    const MixerAudio* m_levelsFor = nullptr;  // the mixer the levels above were handed to
    int m_fullscreen = -1;
    int m_rumble = -1;
    int m_tiltLevelSet = -1;
    int m_tiltLevel = 0;
    double m_fpsCap = 0.0;
};

}  // namespace rr::window
