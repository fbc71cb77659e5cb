/*
 * Starting a clip or one-shot records an event with the engine's audio device, while whether the
 * source's own clip is still playing is worked out from the real-time clock.
 */
#include "platform/engine/AudioSource.hpp"

#include "platform/engine/Engine.hpp"

namespace rr {

void AudioSource::Awake() {
    if (playOnAwake && IsEnabled()) Play();
}

void AudioSource::Play() {
    Engine& engine = Engine::Current();
    m_playing = true;
    m_startedAt = engine.Clock().realTime;
    engine.Audio().Record({Id(), clip.name, volume, false, engine.Clock().frameCount});
}

void AudioSource::PlayOneShot(const AudioClip& oneShot) {
    Engine& engine = Engine::Current();
    engine.Audio().Record({Id(), oneShot.name, volume, true, engine.Clock().frameCount});
}

bool AudioSource::IsPlaying() const {
    if (!m_playing) return false;
    // Nothing clears m_playing when a clip runs out: a 2-second clip started at real time 10
    // simply stops counting as playing at 12, whatever the game-time scale.
    return loop || Engine::Current().Clock().realTime - m_startedAt < static_cast<double>(clip.length);
}

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop);
}

}  // namespace rr
