#pragma once
// Where audio sources send what they play and stop. It records each play so that tests and play
// scripts can see what a player would have heard (the most recent plays only, so a long session
// stays small), and hands plays and stops to the host, which in a window mixes the synthesised
// clips (platform/audio/MixerAudio). Headless, the host drops them and the record is all there is.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/engine/base/EngineObject.hpp"
#include "platform/engine/base/RecentHistory.hpp"
#include "platform/engine/core/UiTypes.hpp"

namespace rr {

class EngineHost;

/// One play of a clip, with everything a mixer needs to sound it.
struct PlayRecord {
    InstanceId source;        ///< the AudioSource that played it; a mixer follows its volume from here on
    AudioClip clip;           ///< the clip's description, from which the sound is synthesised
    float volume = 1.0f;      ///< 0..1, the source's volume when it played
    bool oneShot = false;     ///< PlayOneShot: over whatever the source plays; else it replaces that
    bool loop = false;        ///< repeats until stopped (never for a one-shot)
    std::uint64_t frame = 0;  ///< the engine's frame count when it played
};

class AudioDevice {
public:
    /// Plays kept for reading back; older ones are dropped as new ones come.
    static constexpr std::size_t kKeptPlays = 4096;

    explicit AudioDevice(EngineHost* output = nullptr) : m_output(output) {}

    /// Keeps the play and hands it to the host.
    void Record(PlayRecord record);
    /// Everything `source` has playing (its clip and its one-shots) goes silent: hands the stop to
    /// the host. Stops are not recorded.
    void Stop(InstanceId source);
    /// The position of the next play; positions count every play since the engine started.
    std::size_t Position() const { return m_played.End(); }
    /// The kept plays from `position` on.
    std::span<const PlayRecord> Since(std::size_t position) const { return m_played.Since(position); }
    /// Every kept play, oldest first.
    std::span<const PlayRecord> Played() const { return m_played.Kept(); }

private:
    EngineHost* m_output;
    RecentHistory<PlayRecord> m_played{kKeptPlays};
};

}  // namespace rr
