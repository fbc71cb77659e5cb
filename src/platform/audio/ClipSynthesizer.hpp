#pragma once
// Turns a clip's description (AudioClip: tone, noise, length) into samples, so the game ships no
// sound files. What a description sounds like:
//
//   a looping clip of kTuneSeconds or more   a tune: a melody on the major pentatonic scale of the
//                                            tone, a bass line an octave below, soft noise ticks
//                                            on the off-beats as loud as `noise`; it loops seamlessly
//   a pure clip (noise 0) of kJingleSeconds  a jingle: the tone's major chord rising, then held
//     or more
//   anything else                            the tone with a few harmonics and low-passed noise
//                                            mixed in by `noise`; the noisier, the faster it decays
//                                            and the further its pitch falls (0.8 is a thump)
//
// Every sound starts and ends at zero through a short attack and release, so nothing clicks, and
// peaks at kPeak of full scale; the source's volume and the mixer's levels scale it from there.
// Synthesis is deterministic: the same description gives the same samples.

#include <compare>
#include <cstdint>
#include <vector>

#include "platform/engine/core/UiTypes.hpp"

namespace rr {

/// What a clip is synthesised as (see the table above).
enum class ClipForm : std::uint8_t { Tone, Jingle, Tune };

/// A clip's description made safe to synthesise: every number finite and in range. Two clips with
/// the same ClipSound sound the same, so this is what synthesised clips are cached by.
struct ClipSound {
    float toneHz = 440.0f;  ///< kMinToneHz..kMaxToneHz
    float noise = 0.0f;     ///< 0..1
    float seconds = 0.0f;   ///< 0..kMaxSeconds; 0: nothing to play
    ClipForm form = ClipForm::Tone;

    auto operator<=>(const ClipSound&) const = default;
};

class ClipSynthesizer {
public:
    static constexpr float kMinToneHz = 20.0f;
    static constexpr float kMaxToneHz = 8000.0f;
    static constexpr float kMaxSeconds = 30.0f;  ///< longer clips are cut to this
    static constexpr float kTuneSeconds = 4.0f;
    static constexpr float kJingleSeconds = 1.0f;
    static constexpr float kPeak = 0.7f;
    static constexpr int kChannels = 2;  ///< samples come interleaved left, right

    /// `sampleRate` in Hz (clamped to 8000..192000).
    explicit ClipSynthesizer(int sampleRate);

    /// The clip made safe: a tone that is not a number becomes kMinToneHz, other numbers are
    /// clamped to their ranges (a negative or NaN length is 0). `loop`: the clip will loop.
    static ClipSound Shape(const AudioClip& clip, bool loop);

    /// Interleaved stereo 16-bit samples of `sound`, at most kMaxSeconds long; empty for a
    /// sound shorter than one sample.
    std::vector<std::int16_t> Synthesize(const ClipSound& sound) const;

    int SampleRate() const { return m_rate; }

private:
    void AddTone(std::vector<float>& out, const ClipSound& sound) const;
    void AddJingle(std::vector<float>& out, const ClipSound& sound) const;
    void AddTune(std::vector<float>& out, const ClipSound& sound) const;

    int m_rate;
};

}  // namespace rr
