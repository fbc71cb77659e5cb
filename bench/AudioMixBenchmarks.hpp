#pragma once
// The names of the audio benchmarks, for their source and the goal summary.

namespace rr::bench::names {

/// 1/60 s of 44.1 kHz stereo: eight synthesised clips mixed as SDL_mixer mixes its channels,
/// then the player's engine note and indicator ticks added after them.
inline constexpr const char* kAudioMixFrame = "Audio/MixFrame/8ChannelsAndEngineNote";
/// The engine note and indicator ticks alone, for the same 1/60 s.
inline constexpr const char* kAudioEngineNoteFrame = "Audio/EngineNoteFrame";
/// Synthesising the level's 16-second music loop, which happens once, at its first play.
inline constexpr const char* kAudioSynthesizeTheme = "Audio/SynthesizeCityTheme";

}  // namespace rr::bench::names
