/*
 * Ties the AudioSource class to the string "AudioSource" in the registry that
 * ComponentRegistry::Instance() returns.
 */
#include "platform/engine/sound/SoundComponents.hpp"

#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/engine/sound/AudioSource.hpp"

namespace rr {

void RegisterSoundComponents() {
    ComponentRegistry::Instance().Register<AudioSource>("AudioSource");
}

}  // namespace rr
