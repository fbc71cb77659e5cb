/*
 * Plays recorded sounds on SDL_mixer's channels and hooks the car's note in behind them. PlaySound
 * turns a record into a cached clip, picks a channel and fills in the Voice of the same index,
 * which Update then keeps in step with its source's volume and frees once the channel stops. One
 * counter, m_clock, stamps both plays and clip uses, so the oldest sound and the least recently
 * used clip are found by comparing stamps. Clips must stay in memory while a channel plays them,
 * which Trim and the destructor see to.
 */
#include "platform/audio/MixerAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/VehicleInput.hpp"

namespace rr {
namespace {

bool g_open = false;  // SDL_mixer has one output per process

/// SDL_mixer's post-mix hook: runs on the audio thread after the channels are mixed.
void MixCar(void* note, Uint8* stream, int bytes) {
    // SDL counts in bytes: 4096 bytes are 1024 stereo frames of 4 bytes each.
    constexpr int kFrameBytes = 2 * static_cast<int>(sizeof(std::int16_t));
    static_cast<EngineNote*>(note)->MixInto(reinterpret_cast<std::int16_t*>(stream),
                                            static_cast<std::size_t>(std::max(0, bytes) / kFrameBytes));
}

// NaN is tested first because std::clamp would return it unchanged.
float Level(float level) {
    return std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
}

}  // namespace

/// A synthesised clip as the mixer plays it: the chunk points into `samples`, which it does not own.
struct MixerAudio::CachedClip {
    // The chunk holds a raw pointer into this buffer, so the vector must not be resized once the
    // chunk is filled in.
    std::vector<std::int16_t> samples;
    Mix_Chunk chunk{};
    std::uint64_t lastUsed = 0;
};

Result<std::unique_ptr<MixerAudio>> MixerAudio::Open() {
    if (g_open) return Fail("Audio: a mixer is already open; the game goes on without a second one");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Fail("Audio: no sound driver (" + std::string(SDL_GetError()) +
                    "); the game goes on without sound. SDL_AUDIODRIVER chooses the driver");
    // No changes allowed: SDL converts to the device's format, so our samples are always 16-bit stereo.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, ClipSynthesizer::kChannels, kBufferFrames, nullptr,
                            0) != 0) {
        // The message is copied before the subsystem shuts down, so the shutdown cannot change it.
        std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Fail("Audio: cannot open the sound device (" + error + "); the game goes on without sound");
    }
    Mix_AllocateChannels(kChannels);
    g_open = true;
    std::unique_ptr<MixerAudio> audio(new MixerAudio(kSampleRate));
    // Hooked up last, once the note is fully built. The audio thread keeps this raw pointer, which
    // holds because the mixer lives on the heap and cannot be copied.
    Mix_SetPostMix(&MixCar, &audio->m_note);
    return audio;
}

MixerAudio::MixerAudio(int sampleRate) : m_synth(sampleRate), m_note(sampleRate) {}

MixerAudio::~MixerAudio() {
    // The audio thread lets go of the car and the chunks before they go.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Cleared after the device has closed, so that a later Open can succeed.
    g_open = false;
}

void MixerAudio::PlaySound(const PlayRecord& record) {
    const bool loops = record.loop && !record.oneShot;
    CachedClip* clip = Clip(ClipSynthesizer::Shape(record.clip, loops));
    if (!clip) return;

    // A Play restarts on the channel of the source's last Play; a one-shot gets one of its own.
    int channel = -1;
    // One-shots are passed over, so a restart does not cut off a one-shot from the same source.
    if (!record.oneShot)
        for (int c = 0; c < kChannels && channel < 0; ++c)
            if (m_voices[c].active && !m_voices[c].oneShot && m_voices[c].source == record.source)
                channel = c;
    if (channel < 0) channel = ChannelForNewSound();
    if (channel < 0) return;

    Voice& voice = m_voices[channel];
    voice.active = true;
    voice.source = record.source;
    // The cast gives null when the id does not belong to an AudioSource; the voice then keeps the
    // volume of its record.
    voice.follow = dynamic_cast<AudioSource*>(EngineObject::Find(record.source));
    voice.oneShot = record.oneShot;
    voice.music = loops;
    voice.volume = record.volume;
    // No mix volume is -1, so the ApplyVolume below is sure to reach the mixer. It runs before the
    // channel starts, so the first buffer is already at the right level.
    voice.applied = -1;
    voice.order = ++m_clock;
    ApplyVolume(channel);
    // SDL_mixer counts repeats: -1 loops without end, 0 plays once. Whatever the channel was still
    // playing is replaced.
    if (Mix_PlayChannel(channel, &clip->chunk, loops ? -1 : 0) < 0) {
        Log::Error("Audio: cannot play the clip \"" + record.clip.name + "\": " + Mix_GetError());
        voice.active = false;
        return;
    }
    // A sound that starts during a pause is held at once and begins when SetPaused resumes all
    // channels.
    if (m_paused) Mix_Pause(channel);
}

// Goes through every channel without stopping at a match, since a source can have a Play and
// several one-shots sounding together.
void MixerAudio::StopSound(InstanceId source) {
    for (int c = 0; c < kChannels; ++c) {
        if (!m_voices[c].active || m_voices[c].source != source) continue;
        Mix_HaltChannel(c);
        m_voices[c].active = false;
    }
}

void MixerAudio::Update(Engine& engine) {
    m_note.Set(EngineNoteState::Of(VehicleInput::ActivePlayer(), engine.Clock().timeScale));
    for (int c = 0; c < kChannels; ++c) {
        Voice& voice = m_voices[c];
        if (!voice.active) continue;
        // SDL_mixer counts a paused channel as playing, so a pause does not free its voice.
        if (!Mix_Playing(c)) {
            voice.active = false;
            continue;
        }
        // A reference that is set but yields null means the source has been destroyed, unlike one
        // never set, whose sound plays on.
        if (voice.follow.IsSet()) {
            const AudioSource* source = voice.follow.Get();
            if (!source) {
                Mix_HaltChannel(c);
                voice.active = false;
                continue;
            }
            voice.volume = source->volume;
        }
        ApplyVolume(c);
    }
}

void MixerAudio::SetPaused(bool paused) {
    if (paused == m_paused) return;
    m_paused = paused;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
    // The note is not a channel, so Mix_Pause does not reach it; its gain is what silences it.
    m_note.SetGain(paused ? 0.0f : m_effectsLevel);
}

void MixerAudio::SetMusicLevel(float level) {
    m_musicLevel = Level(level);
    for (int c = 0; c < kChannels; ++c)
        if (m_voices[c].active) ApplyVolume(c);
}

void MixerAudio::SetEffectsLevel(float level) {
    m_effectsLevel = Level(level);
    // While paused the new level is only remembered; SetPaused(false) hands it to the note.
    m_note.SetGain(m_paused ? 0.0f : m_effectsLevel);
    for (int c = 0; c < kChannels; ++c)
        if (m_voices[c].active) ApplyVolume(c);
}

bool MixerAudio::IsSounding(InstanceId source) const {
    for (int c = 0; c < kChannels; ++c)
        if (m_voices[c].active && m_voices[c].source == source && Mix_Playing(c)) return true;
    return false;
}

// Looks the sound up by its description and stamps it as used, or synthesises and stores it. An
// empty result is not cached. The returned pointer stays good until a later call trims the clip.
MixerAudio::CachedClip* MixerAudio::Clip(const ClipSound& sound) {
    if (auto found = m_clips.find(sound); found != m_clips.end()) {
        found->second->lastUsed = ++m_clock;
        return found->second.get();
    }
    std::vector<std::int16_t> samples = m_synth.Synthesize(sound);
    if (samples.empty()) return nullptr;
    ++m_synthesised;
    auto clip = std::make_unique<CachedClip>();
    clip->samples = std::move(samples);
    clip->chunk.allocated = 0;  // the samples are ours; Mix_FreeChunk is never called on it
    // Taken after the move, from the vector that will own the samples for as long as the clip is
    // cached.
    clip->chunk.abuf = reinterpret_cast<Uint8*>(clip->samples.data());
    clip->chunk.alen = static_cast<Uint32>(clip->samples.size() * sizeof(std::int16_t));
    clip->chunk.volume = MIX_MAX_VOLUME;
    // Has to be stamped before Trim runs, which spares the clip whose stamp equals m_clock.
    clip->lastUsed = ++m_clock;
    m_cachedBytes += clip->chunk.alen;
    CachedClip* kept = clip.get();
    m_clips.emplace(sound, std::move(clip));
    Trim();
    return kept;
}

// A 30 s clip at 44100 Hz takes 5,292,000 bytes, so twelve fit in the 64 MiB budget and a
// thirteenth makes this drop the least recently used silent one. Each pass scans the whole map and
// removes one clip.
void MixerAudio::Trim() {
    while (m_cachedBytes > kCacheBytes) {
        auto oldest = m_clips.end();
        for (auto it = m_clips.begin(); it != m_clips.end(); ++it) {
            // Mix_GetChunk still names a channel's last chunk after it has ended, so it counts
            // only together with Mix_Playing.
            bool sounding = false;
            for (int c = 0; c < kChannels && !sounding; ++c)
                sounding = Mix_Playing(c) && Mix_GetChunk(c) == &it->second->chunk;
            // The newest clip is about to play: never the one to go.
            if (!sounding && it->second->lastUsed != m_clock &&
                (oldest == m_clips.end() || it->second->lastUsed < oldest->second->lastUsed))
                oldest = it;
        }
        if (oldest == m_clips.end()) return;  // all of it is sounding: over budget until some ends
        // The size is read before the erase, which destroys the clip.
        m_cachedBytes -= oldest->second->chunk.alen;
        m_clips.erase(oldest);
    }
}

int MixerAudio::ChannelForNewSound() const {
    int oldest = -1;
    for (int c = 0; c < kChannels; ++c) {
        // The mixer is asked as well, because a sound may have ended since the last Update cleared
        // the flags.
        if (!m_voices[c].active || !Mix_Playing(c)) return c;
        // Loops are never taken over; among the rest the lowest `order` is the oldest. If every
        // channel loops, the result stays -1 and PlaySound drops the sound.
        if (!m_voices[c].music && (oldest < 0 || m_voices[c].order < m_voices[oldest].order)) oldest = c;
    }
    return oldest;
}

void MixerAudio::ApplyVolume(int channel) {
    Voice& voice = m_voices[channel];
    const float level = voice.music ? m_musicLevel : m_effectsLevel;
    const float volume = std::isnan(voice.volume) ? 0.0f : std::clamp(voice.volume, 0.0f, 1.0f);
    // Rounds to SDL_mixer's 0..128 scale: volume 0.5 at level 0.8 gives 51.2, so 51.
    const int mixVolume = static_cast<int>(std::lround(volume * level * MIX_MAX_VOLUME));
    // Update comes through here every frame for each active voice, so an unchanged volume is not
    // sent again.
    if (mixVolume == voice.applied) return;
    Mix_Volume(channel, mixVolume);
    voice.applied = mixVolume;
}

}  // namespace rr
