// Clips synthesised from their descriptions: bad numbers made safe, the tone at its pitch, no
// clicks at either end, struck sounds dying away, and music that is a tune rather than a held note.

#include "platform/audio/ClipSynthesizer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "Samples.hpp"

namespace rr::test {
namespace {

// The tests follow a clip's two steps: Shape turns a description into a bounded ClipSound and
// picks its form, and Synthesize turns that into interleaved 16-bit stereo samples. Shape is
// checked by a table of exact results. Synthesize is checked by measuring its output, with zero
// crossings for pitch, mean level for loudness and peak for volume. Some tests pass a hand-made
// ClipSound straight to Synthesize, which must therefore keep to the limits on its own.
constexpr int kRate = 44100;
// NaN makes every ordered comparison false, so a simple clamp can let it through. Shape is
// expected to turn it into the lowest value: 20 Hz, no noise or no length.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

std::size_t FramesOf(float seconds) {
    // Rounds to the nearest frame: 0.5 s is 22050 frames. Buffers hold two samples per frame,
    // hence the factor 2 wherever a size is compared.
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

struct ShapeCase {
    // Becomes the end of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    AudioClip clip;
    bool loop;
    ClipSound expected;
};

class ClipShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ClipShapeTest, EveryNumberComesOutFiniteAndInRange) {
    const ClipSound shaped = ClipSynthesizer::Shape(GetParam().clip, GetParam().loop);
    // Exact comparison is right here: values in range pass through untouched and others become the
    // limit itself. A NaN left in a field would also fail, as it equals nothing.
    EXPECT_EQ(shaped.toneHz, GetParam().expected.toneHz);
    EXPECT_EQ(shaped.noise, GetParam().expected.noise);
    EXPECT_EQ(shaped.seconds, GetParam().expected.seconds);
    EXPECT_EQ(shaped.form, GetParam().expected.form);
}

// Tone is kept within 20 to 8000 Hz, noise within 0 to 1 and length within 0 to 30 s; infinity
// goes to the upper limit. The form depends on looping, length and noise together: a 16 s loop is
// a Tune but a 2 s loop a Tone, and a noiseless 1.2 s one-shot is a Jingle while a noisy 1.5 s one
// stays a Tone.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, ClipShapeTest,
    ::testing::Values(
        ShapeCase{"Plain", {"beep", 440.0f, 0.0f, 0.5f}, false, {440.0f, 0.0f, 0.5f, ClipForm::Tone}},
        ShapeCase{"NaNTone", {"x", kNaN, 0.0f, 0.5f}, false, {20.0f, 0.0f, 0.5f, ClipForm::Tone}},
        ShapeCase{"NoTone", {"x", 0.0f, 0.5f, 0.5f}, false, {20.0f, 0.5f, 0.5f, ClipForm::Tone}},
        ShapeCase{"HugeTone", {"x", 1e9f, 0.0f, 0.5f}, false, {8000.0f, 0.0f, 0.5f, ClipForm::Tone}},
        ShapeCase{"InfiniteTone", {"x", kInfinity, 0.0f, 0.5f}, false, {8000.0f, 0.0f, 0.5f, ClipForm::Tone}},
        ShapeCase{"NoiseOverOne", {"x", 440.0f, 7.0f, 0.5f}, false, {440.0f, 1.0f, 0.5f, ClipForm::Tone}},
        ShapeCase{"NaNNoise", {"x", 440.0f, kNaN, 0.5f}, false, {440.0f, 0.0f, 0.5f, ClipForm::Tone}},
        ShapeCase{"NegativeNoise", {"x", 440.0f, -1.0f, 0.5f}, false, {440.0f, 0.0f, 0.5f, ClipForm::Tone}},
        ShapeCase{"NoLength", {"x", 440.0f, 0.0f, 0.0f}, false, {440.0f, 0.0f, 0.0f, ClipForm::Tone}},
        ShapeCase{"HugeLength", {"x", 440.0f, 0.0f, 1e9f}, true, {440.0f, 0.0f, 30.0f, ClipForm::Tune}},
        ShapeCase{
            "InfiniteLength", {"x", 440.0f, 0.5f, kInfinity}, false, {440.0f, 0.5f, 30.0f, ClipForm::Tone}},
        ShapeCase{"NaNLength", {"x", 440.0f, 0.0f, kNaN}, false, {440.0f, 0.0f, 0.0f, ClipForm::Tone}},
        ShapeCase{"NegativeLength", {"x", 440.0f, 0.0f, -3.0f}, false, {440.0f, 0.0f, 0.0f, ClipForm::Tone}},
        ShapeCase{
            "Theme", {"city-theme", 220.0f, 0.05f, 16.0f}, true, {220.0f, 0.05f, 16.0f, ClipForm::Tune}},
        ShapeCase{
            "ThemeNotLooping", {"x", 220.0f, 0.05f, 16.0f}, false, {220.0f, 0.05f, 16.0f, ClipForm::Tone}},
        ShapeCase{"ShortLoop", {"hum", 220.0f, 0.0f, 2.0f}, true, {220.0f, 0.0f, 2.0f, ClipForm::Tone}},
        ShapeCase{"PureLong",
                  {"level-complete", 880.0f, 0.0f, 1.2f},
                  false,
                  {880.0f, 0.0f, 1.2f, ClipForm::Jingle}},
        ShapeCase{
            "NoisyLong", {"last-life", 140.0f, 0.3f, 1.5f}, false, {140.0f, 0.3f, 1.5f, ClipForm::Tone}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ClipSynthesizerTest, LengthIsBoundedAndEmptyClipsMakeNothing) {
    const ClipSynthesizer synth(kRate);
    EXPECT_TRUE(synth.Synthesize(ClipSynthesizer::Shape({"x", 440.0f, 0.0f, 0.0f}, false)).empty());
    // A millionth of a second is 0.044 of a frame, which rounds to none, so the result is empty
    // just as for zero length.
    EXPECT_TRUE(synth.Synthesize(ClipSynthesizer::Shape({"x", 440.0f, 0.0f, 1e-6f}, false)).empty());

    // Hand-made sounds that skipped Shape are held to the same limits.
    const std::vector<std::int16_t> longest = synth.Synthesize({kNaN, kNaN, 1e9f, ClipForm::Tone});
    EXPECT_EQ(longest.size(), 2 * FramesOf(ClipSynthesizer::kMaxSeconds));
    // The tone and the noise were NaN, yet the clip must still be audible and not come out as
    // silence.
    EXPECT_GT(Peak(longest), 0);
}

TEST(ClipSynthesizerTest, SameDescriptionSameSamples) {
    const ClipSynthesizer synth(kRate);
    // Mostly noise, so this holds only if the noise restarts from the same point on each call and
    // the synthesizer carries nothing over.
    const ClipSound crash = ClipSynthesizer::Shape({"crash", 90.0f, 0.8f, 0.7f}, false);
    EXPECT_EQ(synth.Synthesize(crash), synth.Synthesize(crash));
}

TEST(ClipSynthesizerTest, APureToneSoundsAtItsPitch) {
    const ClipSynthesizer synth(kRate);
    for (float hz : {110.0f, 440.0f, 1000.0f, 3000.0f}) {
        const std::vector<std::int16_t> samples = synth.Synthesize({hz, 0.0f, 0.5f, ClipForm::Tone});
        ASSERT_EQ(samples.size(), 2 * FramesOf(0.5f));
        // Measures 0.4 s starting at 0.05 s, which keeps the fades at both ends out of the count.
        // The tolerance is 2 percent, or 8.8 Hz at 440 Hz.
        EXPECT_NEAR(CrossingHz(Frames(samples, FramesOf(0.05f), FramesOf(0.4f)), kRate), hz, 0.02 * hz) << hz;
        EXPECT_NEAR(Peak(samples), ClipSynthesizer::kPeak * 32767, 2) << hz;
    }
}

TEST(ClipSynthesizerTest, EverySoundStartsAndEndsAtSilenceSoNothingClicks) {
    const ClipSynthesizer synth(kRate);
    for (const ClipSound& sound :
         {ClipSound{660.0f, 0.0f, 0.4f, ClipForm::Tone},     // warning beep
          ClipSound{90.0f, 0.8f, 0.7f, ClipForm::Tone},      // crash
          ClipSound{880.0f, 0.0f, 0.06f, ClipForm::Tone},    // click
          ClipSound{880.0f, 0.0f, 1.2f, ClipForm::Jingle},   // level complete
          ClipSound{220.0f, 0.05f, 16.0f, ClipForm::Tune}})  // the level's music, which loops
    {
        const std::vector<std::int16_t> samples = synth.Synthesize(sound);
        const std::size_t frames = samples.size() / 2;
        // Also guards the index below: with no frames, frames - 1 would wrap around to a huge
        // number.
        ASSERT_GT(frames, 10u);
        // Silence here means at most 1 percent of the clip's own peak, so quiet and loud sounds
        // are judged alike.
        const int edge = Peak(samples) / 100;
        EXPECT_LE(std::abs(samples[0]), edge) << sound.toneHz;
        // The left sample of the last frame. The 0.06 s click has 2646 frames, so this is index
        // 5290.
        EXPECT_LE(std::abs(samples[2 * (frames - 1)]), edge) << sound.toneHz;
    }
}

TEST(ClipSynthesizerTest, ANoisyClipIsAThumpThatDiesAwayAndAPureOneIsHeld) {
    const ClipSynthesizer synth(kRate);
    const auto fifths = [&](const ClipSound& sound) {
        const std::vector<std::int16_t> s = synth.Synthesize(sound);
        // Halved for stereo, then split in five. The 0.7 s crash has 30870 frames, so a fifth is
        // 6174, and the second window covers 0.42 to 0.56 s, clear of the fade at the end.
        const std::size_t fifth = s.size() / 2 / 5;
        // The last fifth before the release.
        return std::pair{MeanLevel(Frames(s, 0, fifth)), MeanLevel(Frames(s, 3 * fifth, fifth))};
    };
    const auto [crashStart, crashEnd] = fifths({90.0f, 0.8f, 0.7f, ClipForm::Tone});
    EXPECT_LT(crashEnd, 0.1 * crashStart);
    const auto [beepStart, beepEnd] = fifths({660.0f, 0.0f, 0.4f, ClipForm::Tone});
    // A held tone may differ by 10 percent between the windows, while the crash above must have
    // lost nine tenths of its level.
    EXPECT_NEAR(beepEnd, beepStart, 0.1 * beepStart);
}

TEST(ClipSynthesizerTest, TheLevelMusicIsATuneOfNotesNotOneHeldTone) {
    const ClipSynthesizer synth(kRate);
    const std::vector<std::int16_t> theme = synth.Synthesize({220.0f, 0.05f, 16.0f, ClipForm::Tune});
    ASSERT_EQ(theme.size(), 2 * FramesOf(16.0f));
    // The tune is measured in half-second beats of 22050 frames, so 16 s gives the 32 beats of the
    // loop below.
    const std::size_t beat = FramesOf(0.5f);
    std::set<long> pitches;
    int struck = 0;
    for (std::size_t b = 0; b < 32; ++b) {
        const Stereo notes = Frames(theme, b * beat, beat);
        // The pitch is taken after the first tenth of the beat, past the strike. Dividing by 20
        // and rounding puts nearly equal readings in one group, so measuring error does not pass
        // for melody: 220 Hz falls in group 11 and 262 Hz in group 13.
        pitches.insert(std::lround(CrossingHz(Frames(notes, beat / 10, beat / 3), kRate) / 20.0));
        // A note is struck at the beat and fades through it.
        if (MeanLevel(Frames(notes, beat / 50, beat / 5)) >
            1.5 * MeanLevel(Frames(notes, 3 * beat / 4, beat / 5)))
            ++struck;
    }
    EXPECT_GE(pitches.size(), 4u) << "the melody moves";
    // Out of 32 beats, so up to eight may be rests or held notes.
    EXPECT_GE(struck, 24) << "most beats start a note";
}

}  // namespace
}  // namespace rr::test
