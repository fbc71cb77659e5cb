// The cost of sound per frame of the game: what the audio thread does for 1/60 s of output with
// eight channels playing the level's own clips and the player's car running with its indicators
// on. The channels are mixed with SDL_MixAudioFormat, which is what SDL_mixer does for each
// playing channel, so the figure is the mixer's work without a device's thread around it.

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"
#include "AudioMixBenchmarks.hpp"
#include "BenchCounters.hpp"
#include "platform/audio/ClipSynthesizer.hpp"
#include "platform/audio/EngineNote.hpp"
#include "platform/audio/MixerAudio.hpp"

namespace rr::bench {
namespace {

constexpr int kRate = MixerAudio::kSampleRate;
constexpr std::size_t kFrameSamples = kRate / 60;  // stereo frames in 1/60 s

/// The clips of the level and the menu, as their scenes describe them.
std::vector<std::vector<std::int16_t>> LevelClips() {
    const struct {
        AudioClip clip;
        bool loop;
    } clips[] = {
        {{"city-theme", 220.0f, 0.05f, 16.0f}, true},  {{"menuTheme", 196.0f, 0.05f, 12.0f}, true},
        {{"warning-beep", 660.0f, 0.0f, 0.4f}, false}, {{"indicator-tick", 1200.0f, 0.1f, 0.1f}, false},
        {{"horn", 400.0f, 0.1f, 0.6f}, false},         {{"crash", 90.0f, 0.8f, 0.7f}, false},
        {{"last-life", 140.0f, 0.3f, 1.5f}, false},    {{"level-complete", 880.0f, 0.0f, 1.2f}, false},
    };
    const ClipSynthesizer synth(kRate);
    std::vector<std::vector<std::int16_t>> out;
    for (const auto& c : clips) out.push_back(synth.Synthesize(ClipSynthesizer::Shape(c.clip, c.loop)));
    return out;
}

EngineNoteState DrivingWithIndicators() {
    EngineNoteState state;
    state.running = true;
    state.speedKmh = 35.0f;
    state.throttle = 0.6f;
    state.indicating = true;
    return state;
}

void MixFrame(benchmark::State& state) {
    const std::vector<std::vector<std::int16_t>> clips = LevelClips();
    std::vector<std::size_t> positions(clips.size(), 0);  // stereo frames into each clip
    std::vector<std::int16_t> stream(2 * kFrameSamples);
    EngineNote note(kRate);
    note.Set(DrivingWithIndicators());
    constexpr auto kBytes = static_cast<Uint32>(2 * kFrameSamples * sizeof(std::int16_t));

    const AllocationCounter allocations;
    for (auto _ : state) {
        std::memset(stream.data(), 0, stream.size() * sizeof(std::int16_t));
        for (std::size_t c = 0; c < clips.size(); ++c) {
            // Each channel plays its clip round and round, as a looping channel would.
            const std::size_t frames = clips[c].size() / 2;
            if (positions[c] + kFrameSamples > frames) positions[c] = 0;
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(stream.data()),
                               reinterpret_cast<const Uint8*>(clips[c].data() + 2 * positions[c]),
                               AUDIO_S16SYS, kBytes, SDL_MIX_MAXVOLUME / 2);
            positions[c] += kFrameSamples;
        }
        note.MixInto(stream.data(), kFrameSamples);
        benchmark::DoNotOptimize(stream.data());
        benchmark::ClobberMemory();
    }
    SetPerIteration(state, "allocs_per_frame", allocations.Count());
}

void EngineNoteFrame(benchmark::State& state) {
    std::vector<std::int16_t> stream(2 * kFrameSamples, 0);
    EngineNote note(kRate);
    note.Set(DrivingWithIndicators());
    for (auto _ : state) {
        note.MixInto(stream.data(), kFrameSamples);
        benchmark::DoNotOptimize(stream.data());
        benchmark::ClobberMemory();
    }
}

void SynthesizeTheme(benchmark::State& state) {
    const ClipSynthesizer synth(kRate);
    const ClipSound theme = ClipSynthesizer::Shape({"city-theme", 220.0f, 0.05f, 16.0f}, true);
    for (auto _ : state) {
        std::vector<std::int16_t> samples = synth.Synthesize(theme);
        benchmark::DoNotOptimize(samples.data());
    }
}

}  // namespace

BENCHMARK(MixFrame)->Name(names::kAudioMixFrame);
BENCHMARK(EngineNoteFrame)->Name(names::kAudioEngineNoteFrame);
BENCHMARK(SynthesizeTheme)->Name(names::kAudioSynthesizeTheme)->Unit(benchmark::kMillisecond);

}  // namespace rr::bench
