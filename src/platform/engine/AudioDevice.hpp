#pragma once
// Where audio sources send what they play. It records each play so that tests and play scripts can
// see what a player would have heard (the most recent plays only, so a long session stays small),
// and hands it to the host, which in a window mixes the synthesised clips.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/engine/EngineObject.hpp"
#include "platform/engine/RecentHistory.hpp"

namespace rr {

class EngineHost;

struct PlayRecord {
    InstanceId source;
    std::string clip;
    float volume;
    bool oneShot;
    std::uint64_t frame;
};

class AudioDevice {
public:
    /// Plays kept for reading back; older ones are dropped as new ones come.
    static constexpr std::size_t kKeptPlays = 4096;

    explicit AudioDevice(EngineHost* output = nullptr) : m_output(output) {}

    void Record(PlayRecord record);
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
