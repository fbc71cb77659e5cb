#pragma once
// A sound source on a scene object: a clip, a volume, looping; Play and PlayOneShot go to the
// engine's audio device.

#include "platform/engine/ComponentType.hpp"
#include "platform/engine/UiTypes.hpp"

namespace rr {

class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1.0f;  ///< 0..1
    bool loop = false;
    bool playOnAwake = false;

    /// Starts the source's clip (from the beginning if it was playing).
    void Play();
    void Stop() { m_playing = false; }
    /// Plays `oneShot` once over whatever the source is playing, at the source's volume.
    void PlayOneShot(const AudioClip& oneShot);
    /// Playing its own clip: until Stop when looping, else for the clip's length of real time.
    bool IsPlaying() const;

    void Awake() override;
    void OnDisable() override { m_playing = false; }

    static void Describe(TypeBuilder<AudioSource>& t);

private:
    bool m_playing = false;
    double m_startedAt = 0.0;
};

}  // namespace rr
