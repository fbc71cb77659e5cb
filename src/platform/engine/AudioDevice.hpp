#pragma once
// Where audio sources send what they play. Headless, it records each play so tests can see what a
// player would have heard; the window front end mixes the synthesised clips as well.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/EngineObject.hpp"

namespace rr {

struct PlayRecord {
    InstanceId source;
    std::string clip;
    float volume;
    bool oneShot;
    std::uint64_t frame;
};

class AudioDevice {
public:
    void Record(PlayRecord record) { m_played.push_back(std::move(record)); }
    const std::vector<PlayRecord>& Played() const { return m_played; }

private:
    std::vector<PlayRecord> m_played;
};

}  // namespace rr
