/*
 * Passes play and stop requests to the engine's audio under this source's id and works out from
 * the clock whether the main clip still sounds. One flag tracks the main clip, another whether
 * anything was handed on since the last Stop.
 */
#include "platform/engine/sound/AudioSource.hpp"

#include "platform/engine/core/Engine.hpp"

namespace rr {

void AudioSource::Awake() {
    if (playOnAwake && IsEnabled()) Play();
}

void AudioSource::Play() {
    Engine& engine = Engine::Current();
    m_playing = true;
    m_handedOn = true;
    // Real time, so changing the game-time scale does not alter when the clip counts as over.
    m_startedAt = engine.Clock().realTime;
    engine.Audio().Record({.source = Id(),
                           .clip = clip,
                           .volume = volume,
                           .oneShot = false,
                           .loop = loop,
                           .frame = engine.Clock().frameCount});
}

void AudioSource::Stop() {
    m_playing = false;
    // Only what was handed on needs stopping; scene unloads disable every source, most of them silent.
    if (!m_handedOn) return;
    m_handedOn = false;
    // Stop may run when no engine exists any more, hence TryCurrent.
    if (Engine* engine = Engine::TryCurrent()) engine->Audio().Stop(Id());
}

void AudioSource::PlayOneShot(const AudioClip& oneShot) {
    Engine& engine = Engine::Current();
    // Leaves m_playing alone: a one-shot needs stopping but does not make IsPlaying true.
    m_handedOn = true;
    engine.Audio().Record({.source = Id(),
                           .clip = oneShot,
                           .volume = volume,
                           .oneShot = true,
                           .loop = false,
                           .frame = engine.Clock().frameCount});
}

bool AudioSource::IsPlaying() const {
    if (!m_playing) return false;
    // A 0.5 s clip started at 10.0 plays until just before 10.5; a loop ends only through Stop.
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
