#pragma once
// A sound source on a scene object: a clip, a volume, looping. Play and PlayOneShot go to the
// engine's audio device, which records them and hands them to the host; so does a stop, whether
// by Stop, by the source being disabled (its object deactivated) or by its destruction.
//
// A mixer reads `volume` every frame while the source's sounds play, so changing it (the game's
// music and sound switches set 0 or 1) changes what is heard at once, one-shots included.

#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/core/UiTypes.hpp"

namespace rr {

class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1.0f;  ///< 0..1
    bool loop = false;
    bool playOnAwake = false;

    /// Starts the source's clip (from the beginning if it was playing).
    void Play();
    /// Silences the source: its clip and the one-shots it is playing.
    void Stop();
    /// Plays `oneShot` once over whatever the source is playing, at the source's volume.
    void PlayOneShot(const AudioClip& oneShot);
    /// Playing its own clip: until Stop when looping, else for the clip's length of real time.
    bool IsPlaying() const;

    void Awake() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

    static void Describe(TypeBuilder<AudioSource>& t);

private:
    bool m_playing = false;
    bool m_handedOn = false;  // something was played since the last stop reached the device
    double m_startedAt = 0.0;
};

}  // namespace rr
