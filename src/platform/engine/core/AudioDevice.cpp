/*
 * Hands sounds to the optional host and keeps each play.
 */
#include "platform/engine/core/AudioDevice.hpp"

#include "platform/engine/core/EngineHost.hpp"

namespace rr {

void AudioDevice::Record(PlayRecord record) {
    if (m_output) m_output->PlaySound(record);
    // Comes last because it moves the record away.
    m_played.Add(std::move(record));
}

void AudioDevice::Stop(InstanceId source) {
    if (m_output) m_output->StopSound(source);
}

}  // namespace rr
