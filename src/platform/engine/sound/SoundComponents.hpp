#pragma once

namespace rr {

/// Registers the engine's sound component type (AudioSource). Call once at start.
void RegisterSoundComponents();

}  // namespace rr
