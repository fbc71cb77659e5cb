#pragma once
// Sound in a window: SDL2_mixer behind the engine's audio device. The engine's AudioSources send
// their plays and stops to the AudioDevice, which records them (play scripts read that) and hands
// them to the host; the window's host forwards them here. Headless runs never make one of these.
//
// The window front end owns one and uses exactly these entry points, all on the main thread:
//
//   Result<std::unique_ptr<MixerAudio>> opened = MixerAudio::Open();
//   if (!opened) Log::Error(opened.Error());   // one line; the game goes on silent
//   EngineHost::PlaySound(record)  -> mixer.PlaySound(record)
//   EngineHost::StopSound(source)  -> mixer.StopSound(source)
//   after each engine frame        -> mixer.Update(engine)
//   app to background / foreground -> mixer.SetPaused(true / false)
//
// What is heard:
// - Each clip is synthesised once from its description (ClipSynthesizer.hpp says what each kind
//   of description sounds like) and kept, by that description, for as long as the mixer is open;
//   however often it plays, it is never made again (unless the cache, over kCacheBytes, dropped it
//   while it was silent).
// - Play starts the source's clip over whatever that source's last Play started (a restart);
//   PlayOneShot sounds over everything on a channel of its own. A looping play repeats until
//   stopped. With every channel busy, a new sound takes the channel of the oldest sound that does
//   not loop; with every channel looping, it is dropped.
// - Volume: each frame (Update) every sound takes its source's current `volume`, so the game's
//   music and sound switches (which set volumes to 0 or 1) act at once; a sound whose source has
//   been destroyed goes silent. The source's volume is scaled by a master level: the music level
//   for music, the effects level for everything else. Music is what loops: a looping source's
//   Play; a one-shot is always an effect.
// - The player's car (EngineNote.hpp): the engine note and the indicator ticks, at the effects
//   level, generated on the audio thread after the channels are mixed.
// - While paused every channel holds where it is and the car fades out; unpausing resumes them.
//
// SDL_mixer has one output per process, so one MixerAudio is open at a time.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/ClipSynthesizer.hpp"
#include "platform/audio/EngineNote.hpp"
#include "platform/engine/base/Ref.hpp"
#include "platform/engine/base/Result.hpp"
#include "platform/engine/core/AudioDevice.hpp"
#include "platform/engine/sound/AudioSource.hpp"

namespace rr {

class Engine;

class MixerAudio {
public:
    static constexpr int kSampleRate = 44100;              ///< Hz, 16-bit stereo
    static constexpr int kBufferFrames = 1024;             ///< frames the device asks for at a time (~23 ms)
    static constexpr int kChannels = 16;                   ///< sounds at once
    static constexpr std::size_t kCacheBytes = 64u << 20;  ///< synthesised clips kept, at most

    /// Opens the sound device (SDL's audio subsystem included; SDL_AUDIODRIVER chooses the driver).
    /// Fails, with one line a person can act on, when there is none or one is already open.
    static Result<std::unique_ptr<MixerAudio>> Open();
    /// Stops every sound and closes the device.
    ~MixerAudio();
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // --- what the host forwards ------------------------------------------------------------
    /// Sounds a play the engine's audio device recorded. A clip shorter than one sample plays
    /// nothing. Bad numbers in the description are made safe (ClipSynthesizer::Shape).
    void PlaySound(const PlayRecord& record);
    /// Silences everything `source` has playing.
    void StopSound(InstanceId source);

    // --- what the window calls ----------------------------------------------------------------
    /// Once a frame, after the engine's frame: sounds take their sources' volumes, finished and
    /// orphaned ones free their channels, and the player's car (VehicleInput::ActivePlayer())
    /// sets the engine note. Does not allocate.
    void Update(Engine& engine);
    /// The app leaves (true) or returns to (false) the screen.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_paused; }

    /// Master levels, 0..1 (default 1), applied at once. They scale the sources' own volumes.
    void SetMusicLevel(float level);
    void SetEffectsLevel(float level);
    float MusicLevel() const { return m_musicLevel; }
    float EffectsLevel() const { return m_effectsLevel; }

    // --- reading back -----------------------------------------------------------------------
    /// Clips synthesised since the mixer opened (each description once, unless dropped).
    std::size_t ClipsSynthesised() const { return m_synthesised; }
    /// Something of `source` is on a channel (playing, or held by a pause).
    bool IsSounding(InstanceId source) const;
    int SampleRate() const { return m_synth.SampleRate(); }

private:
    struct CachedClip;
    struct Voice {
        bool active = false;
        InstanceId source;
        Ref<AudioSource> follow;  // unset when the play came from no AudioSource
        bool oneShot = false;
        bool music = false;
        float volume = 1.0f;      // the source's, as last read
        int applied = -1;         // the channel volume last given to the mixer
        std::uint64_t order = 0;  // when it started
    };

    explicit MixerAudio(int sampleRate);

    /// The cached clip of `sound`, synthesised now if it is not; nullptr for an empty one.
    CachedClip* Clip(const ClipSound& sound);
    /// Frees silent clips, least recently played first, until the cache fits its budget.
    void Trim();
    /// A channel for a new sound, or -1 when every channel loops.
    int ChannelForNewSound() const;
    void ApplyVolume(int channel);

    ClipSynthesizer m_synth;
    EngineNote m_note;
    std::map<ClipSound, std::unique_ptr<CachedClip>> m_clips;
    std::size_t m_cachedBytes = 0;
    std::size_t m_synthesised = 0;
    std::uint64_t m_clock = 0;  // orders plays and clip uses
    std::vector<Voice> m_voices = std::vector<Voice>(kChannels);
    float m_musicLevel = 1.0f;
    float m_effectsLevel = 1.0f;
    bool m_paused = false;
};

}  // namespace rr
