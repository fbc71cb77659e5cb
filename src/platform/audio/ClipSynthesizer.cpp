#include "platform/audio/ClipSynthesizer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>

namespace rr {
namespace {

constexpr double kTwoPi = 6.283185307179586;

/// White noise in -1..1 from a 32-bit xorshift: the same seed, the same noise.
struct WhiteNoise {
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) * (2.0f / 4294967295.0f) - 1.0f;
    }
};

std::uint32_t SeedOf(const ClipSound& sound) {
    // Any non-zero seed will do; deriving it from the description keeps every clip's noise its own.
    const auto bits = [](float f) { return static_cast<std::uint32_t>(std::lround(f * 1000.0f)); };
    return (bits(sound.toneHz) * 2654435761u) ^ (bits(sound.noise) * 40503u) ^ bits(sound.seconds) ^
           0x9E3779B9u;
}

/// The one-pole low-pass coefficient for a cutoff of `hz`.
float LowPassCoefficient(float hz, int rate) {
    return 1.0f - static_cast<float>(std::exp(-kTwoPi * hz / rate));
}

/// What a one-pole low-pass with coefficient `a` leaves of uniform white noise's loudness, inverted,
/// and matched to a sine's: scaled by this, filtered noise is about as loud as the tone it joins.
float FilteredNoiseGain(float a) {
    const float sineRms = 0.7071f;
    const float whiteRms = 0.5774f;
    return sineRms / whiteRms * std::sqrt((2.0f - a) / a);
}

/// 0 at the edges of a sound of `frames` frames, 1 inside, reached over `attack` and `release`
/// frames; linear ramps of a few milliseconds are short enough to be heard as the sound's start
/// and long enough not to click.
float Edges(std::size_t i, std::size_t frames, float attack, float release) {
    const float in = attack > 0.0f ? std::min(1.0f, static_cast<float>(i) / attack) : 1.0f;
    const float out = release > 0.0f ? std::min(1.0f, static_cast<float>(frames - i) / release) : 1.0f;
    return std::min(in, out);
}

/// Adds a note at `start` of `frames` frames: the harmonics of `hz` (weights by harmonic number,
/// those above the audible band of `rate` left out), decaying with time constant `decaySeconds`.
void AddNote(std::vector<float>& out, std::size_t start, std::size_t frames, double hz, float amplitude,
             float decaySeconds, std::initializer_list<float> harmonics, int rate) {
    if (start >= out.size()) return;
    frames = std::min(frames, out.size() - start);
    const float attack = 0.008f * static_cast<float>(rate);
    const float release = 0.02f * static_cast<float>(rate);
    // Each harmonic turns a unit vector by its angle a frame: a multiply-add instead of a sine per
    // sample, and over a note's few seconds in doubles it drifts by far less than a sample's step.
    struct Partial {
        double cos, sin, stepCos, stepSin;
        float weight;
    };
    std::array<Partial, 4> partials{};
    std::size_t count = 0;
    int number = 0;
    for (float weight : harmonics) {
        ++number;
        if (hz * number >= 0.45 * rate || count == partials.size()) break;
        const double step = kTwoPi * hz * number / rate;
        partials[count++] = {1.0, 0.0, std::cos(step), std::sin(step), weight};
    }
    const float decayPerFrame =
        static_cast<float>(std::exp(-1.0 / (static_cast<double>(decaySeconds) * rate)));
    float decay = amplitude;
    for (std::size_t i = 0; i < frames; ++i) {
        float sample = 0.0f;
        for (std::size_t p = 0; p < count; ++p) {
            Partial& h = partials[p];
            sample += h.weight * static_cast<float>(h.sin);
            const double c = h.cos * h.stepCos - h.sin * h.stepSin;
            h.sin = h.sin * h.stepCos + h.cos * h.stepSin;
            h.cos = c;
        }
        out[start + i] += sample * decay * Edges(i, frames, attack, release);
        decay *= decayPerFrame;
    }
}

double Semitones(double hz, int semitones) {
    return hz * std::exp2(semitones / 12.0);
}

// --- the tune -------------------------------------------------------------------------------

constexpr std::array<int, 5> kPentatonic = {0, 2, 4, 7, 9};  // semitones above the tone
constexpr int kRest = -1;
// Scale degrees of the melody, one a beat, two phrases of four bars: 0 is the tone, 5 an octave up.
constexpr std::array<int, 32> kMelody = {
    2, 3, 4, 3, 2, 1, 0, kRest, 1, 2, 3, 2, 1, 0,     1, kRest,
    2, 3, 5, 4, 3, 2, 3, kRest, 4, 3, 2, 1, 0, kRest, 0, kRest,
};
// The bass note of each bar, in semitones from the tone an octave down: I, vi, IV, V, twice, home.
constexpr std::array<int, 8> kBassRoots = {0, -3, -7, -5, 0, -3, -5, 0};
constexpr float kBeatSeconds = 0.5f;

int DegreeSemitones(int degree) {
    return 12 * (degree / 5) + kPentatonic[static_cast<std::size_t>(degree % 5)];
}

}  // namespace

ClipSynthesizer::ClipSynthesizer(int sampleRate) : m_rate(std::clamp(sampleRate, 8000, 192000)) {}

ClipSound ClipSynthesizer::Shape(const AudioClip& clip, bool loop) {
    ClipSound sound;
    sound.toneHz = std::isnan(clip.tone) ? kMinToneHz : std::clamp(clip.tone, kMinToneHz, kMaxToneHz);
    sound.noise = std::isnan(clip.noise) ? 0.0f : std::clamp(clip.noise, 0.0f, 1.0f);
    sound.seconds = std::isnan(clip.length) ? 0.0f : std::clamp(clip.length, 0.0f, kMaxSeconds);
    if (loop && sound.seconds >= kTuneSeconds)
        sound.form = ClipForm::Tune;
    else if (!loop && sound.noise == 0.0f && sound.seconds >= kJingleSeconds)
        sound.form = ClipForm::Jingle;
    return sound;
}

std::vector<std::int16_t> ClipSynthesizer::Synthesize(const ClipSound& sound) const {
    // Shape() has made it safe; a hand-made one is held to the same limits.
    const float seconds = std::isnan(sound.seconds) ? 0.0f : std::clamp(sound.seconds, 0.0f, kMaxSeconds);
    const auto frames = static_cast<std::size_t>(std::lround(seconds * static_cast<float>(m_rate)));
    if (frames == 0) return {};
    ClipSound safe = sound;
    safe.seconds = seconds;
    safe.toneHz = std::isnan(sound.toneHz) ? kMinToneHz : std::clamp(sound.toneHz, kMinToneHz, kMaxToneHz);
    safe.noise = std::isnan(sound.noise) ? 0.0f : std::clamp(sound.noise, 0.0f, 1.0f);

    std::vector<float> mono(frames, 0.0f);
    switch (safe.form) {
        case ClipForm::Tone:
            AddTone(mono, safe);
            break;
        case ClipForm::Jingle:
            AddJingle(mono, safe);
            break;
        case ClipForm::Tune:
            AddTune(mono, safe);
            break;
    }

    float peak = 0.0f;
    for (float s : mono) peak = std::max(peak, std::fabs(s));
    const float gain = peak > 0.0f ? kPeak * 32767.0f / peak : 0.0f;
    std::vector<std::int16_t> samples(frames * kChannels);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto s = static_cast<std::int16_t>(std::lround(mono[i] * gain));
        samples[2 * i] = s;
        samples[2 * i + 1] = s;
    }
    return samples;
}

void ClipSynthesizer::AddTone(std::vector<float>& out, const ClipSound& sound) const {
    const std::size_t frames = out.size();
    const float rate = static_cast<float>(m_rate);
    const float attack = std::min(0.005f * rate, static_cast<float>(frames) / 4.0f);
    const float release = std::min(0.03f * rate, static_cast<float>(frames) / 3.0f);
    // A noisy sound is struck, not held: it dies away over its length (to e^-6 at noise 1) and
    // its pitch sags, which is what makes a low noisy clip a thump.
    const double decayPerFrame = std::exp(-6.0 * sound.noise / (static_cast<double>(sound.seconds) * m_rate));
    const double pitchFall = 0.4 * sound.noise;
    const float cutoff = std::clamp(sound.toneHz * 8.0f, 300.0f, 0.45f * rate);
    const float a = LowPassCoefficient(cutoff, m_rate);
    const float noiseGain = FilteredNoiseGain(a);
    constexpr std::array<float, 4> kHarmonics = {1.0f, 0.4f, 0.2f, 0.1f};

    WhiteNoise white{SeedOf(sound)};
    float lowPassed = 0.0f;
    double phase = 0.0;
    double decay = 1.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double hz =
            sound.toneHz * (1.0 - pitchFall * static_cast<double>(i) / static_cast<double>(frames));
        phase += kTwoPi * hz / m_rate;
        if (phase > kTwoPi) phase -= kTwoPi;
        float tonal = 0.0f;
        float weights = 0.0f;
        for (std::size_t k = 0; k < kHarmonics.size(); ++k) {
            if (hz * static_cast<double>(k + 1) >= 0.45 * m_rate) break;
            tonal += kHarmonics[k] * static_cast<float>(std::sin(phase * static_cast<double>(k + 1)));
            weights += kHarmonics[k];
        }
        if (weights > 0.0f) tonal /= weights;
        lowPassed += a * (white.Next() - lowPassed);
        const float mixed = (1.0f - sound.noise) * tonal + sound.noise * lowPassed * noiseGain;
        out[i] = mixed * static_cast<float>(decay) * Edges(i, frames, attack, release);
        decay *= decayPerFrame;
    }
}

void ClipSynthesizer::AddJingle(std::vector<float>& out, const ClipSound& sound) const {
    const std::size_t frames = out.size();
    constexpr std::array<int, 4> kChord = {0, 4, 7, 12};
    const auto step =
        static_cast<std::size_t>(std::min(0.12f, sound.seconds / 6.0f) * static_cast<float>(m_rate));
    for (std::size_t n = 0; n < kChord.size(); ++n) {
        const std::size_t start = n * step;
        const bool last = n + 1 == kChord.size();
        // Each note rings on under the next; the last one holds to the end.
        const float decay = last ? std::max(0.2f, sound.seconds / 2.0f) : 0.25f;
        AddNote(out, start, frames - std::min(start, frames), Semitones(sound.toneHz, kChord[n]),
                last ? 1.0f : 0.7f, decay, {1.0f, 0.3f, 0.1f}, m_rate);
    }
}

void ClipSynthesizer::AddTune(std::vector<float>& out, const ClipSound& sound) const {
    // Whole bars of about kBeatSeconds a beat, stretched so the loop is exactly the clip's length.
    const long bars = std::max(2L, std::lround(sound.seconds / (4.0f * kBeatSeconds)));
    const std::size_t beats = static_cast<std::size_t>(bars) * 4;
    const double beatFrames = static_cast<double>(out.size()) / static_cast<double>(beats);
    const auto beatAt = [&](double beat) { return static_cast<std::size_t>(beat * beatFrames); };
    const float beatSeconds = static_cast<float>(beatFrames / m_rate);

    for (std::size_t b = 0; b < beats; ++b) {
        const int degree = kMelody[b % kMelody.size()];
        if (degree == kRest) continue;
        AddNote(out, beatAt(static_cast<double>(b)),
                beatAt(static_cast<double>(b + 1)) - beatAt(static_cast<double>(b)),
                Semitones(sound.toneHz, DegreeSemitones(degree)), 0.6f, 0.8f * beatSeconds,
                {1.0f, 0.35f, 0.12f}, m_rate);
    }
    for (std::size_t bar = 0; bar < beats / 4; ++bar) {
        const int root = kBassRoots[bar % kBassRoots.size()];
        const std::size_t start = beatAt(static_cast<double>(4 * bar));
        AddNote(out, start, beatAt(static_cast<double>(4 * bar + 4)) - start,
                std::max(static_cast<double>(kMinToneHz), Semitones(sound.toneHz / 2.0, root)), 0.45f,
                2.4f * beatSeconds, {1.0f, 0.3f}, m_rate);
    }
    // Off-beat ticks of high-passed noise (white less its low-passed part), as loud as `noise` asks.
    const float tickAmplitude = std::min(1.0f, sound.noise * 4.0f) * 0.3f;
    if (tickAmplitude <= 0.0f) return;
    const auto tickFrames = static_cast<std::size_t>(0.04 * m_rate);
    const float a = LowPassCoefficient(3000.0f, m_rate);
    const float decayPerFrame = static_cast<float>(std::exp(-1.0 / (0.012 * m_rate)));
    WhiteNoise white{SeedOf(sound)};
    for (std::size_t b = 0; b < beats; ++b) {
        const std::size_t start = beatAt(static_cast<double>(b) + 0.5);
        const std::size_t frames = std::min(tickFrames, out.size() - std::min(start, out.size()));
        float lowPassed = 0.0f;
        float envelope = tickAmplitude;
        for (std::size_t i = 0; i < frames; ++i) {
            const float w = white.Next();
            lowPassed += a * (w - lowPassed);
            out[start + i] +=
                (w - lowPassed) * envelope *
                Edges(i, frames, 0.001f * static_cast<float>(m_rate), 0.01f * static_cast<float>(m_rate));
            envelope *= decayPerFrame;
        }
    }
}

}  // namespace rr
