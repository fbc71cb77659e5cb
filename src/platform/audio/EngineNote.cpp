/*
 * Adds the car's engine note and indicator clicks to a stereo stream that is already mixed. Of
 * reads a car into a plain state, Set reduces that to a few atomic targets, and MixInto loads the
 * targets once a block and then works frame by frame: glide, note sample, lamp cycle, click
 * sample, saturating add. Phases, envelopes and the noise register carry over from one block to
 * the next, so the sound runs on without a seam, and only MixInto and its helpers touch them.
 */
#include "platform/audio/EngineNote.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/ClipSynthesizer.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/sound/AudioSource.hpp"
#include "platform/vehicle/CarController.hpp"

namespace rr {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kMaxIdleHz = 400.0f;
constexpr float kTickLoudness = 0.25f;
constexpr float kTockShare = 0.6f;  // the lamps going off click softer than coming on

// Filters NaN and infinity before the clamps below, because std::clamp hands a NaN straight back.
float Finite(float value, float otherwise) {
    return std::isfinite(value) ? value : otherwise;
}

/// Adds `out` to both channels of one interleaved stereo frame, saturating.
inline void AddSaturating(std::int16_t* frame, float out) {
    for (int channel = 0; channel < 2; ++channel) {
        std::int16_t& dst = frame[channel];
        // The sum is made in float so it cannot wrap: 30000 + 10000 is stored as 32767.
        dst = static_cast<std::int16_t>(std::clamp(static_cast<float>(dst) + out, -32768.0f, 32767.0f));
    }
}

}  // namespace

EngineNoteState EngineNoteState::Of(const CarController* car, float timeScale) {
    EngineNoteState state;
    // Written as a negated comparison so that a NaN time scale also gives the default state, which
    // is silent.
    if (!car || !(timeScale > 0.0f)) return state;
    state.running = car->IsActiveAndEnabled();
    state.indicating = car->GetGameObject().ActiveInHierarchy() && car->indicator != IndicatorState::Off;
    state.speedKmh = car->Speed();
    state.throttle = car->Throttle();
    if (const AudioSource* voice = car->GetGameObject().GetComponent<AudioSource>()) {
        // A tone of 0 or less keeps the default idle note; noise and volume are taken as they are,
        // since Set clamps them.
        if (voice->clip.tone > 0.0f) state.idleHz = voice->clip.tone;
        state.roughness = voice->clip.noise;
        state.volume = voice->volume;
    }
    return state;
}

// m_rate is declared first, so the members after it are computed from the clamped rate. At 44100
// Hz the glide covers about 63% of a step in 1764 frames, and a click lasts 1323 frames.
EngineNote::EngineNote(int sampleRate)
    : m_rate(std::clamp(sampleRate, 8000, 192000)),
      // About 40 ms to get most of the way: quick enough to follow the pedal, slow enough not to step.
      m_glide(1.0f - static_cast<float>(std::exp(-1.0 / (0.04 * m_rate)))),
      m_noiseCoeff(1.0f - static_cast<float>(std::exp(-kTwoPi * 900.0 / m_rate))),
      m_targetHz(EngineNoteState::kDefaultIdleHz),
      m_hz(EngineNoteState::kDefaultIdleHz),
      m_tickFrames(static_cast<std::size_t>(0.03 * m_rate)),
      m_tickDecay(static_cast<float>(std::exp(-1.0 / (0.004 * m_rate)))) {
    // An age of 0 would count as a click that has just begun and keep IsSilent false until it ran
    // out.
    m_tickAge = m_tickFrames;
}

// An idle note of 45 Hz at 60 km/h gives 45 * (1 + 2.1) = 139.5 Hz, and 150.75 Hz with the pedal
// down. Negative throttle adds nothing here, though it does in Loudness.
float EngineNote::PitchHz(float idleHz, float speedKmh, float throttle) {
    const float idle =
        std::clamp(Finite(idleHz, EngineNoteState::kDefaultIdleHz), ClipSynthesizer::kMinToneHz, kMaxIdleHz);
    const float speed = std::max(0.0f, Finite(speedKmh, 0.0f));
    const float pedal = std::clamp(Finite(throttle, 0.0f), 0.0f, 1.0f);
    // One long gear: about three times the idle note at 60 km/h, the pedal pulling it up a little more.
    return std::min(kMaxPitchHz, idle * (1.0f + 0.035f * speed + 0.25f * pedal));
}

float EngineNote::Loudness(float speedKmh, float throttle) {
    const float speed = std::max(0.0f, Finite(speedKmh, 0.0f));
    const float pedal = std::min(1.0f, std::fabs(Finite(throttle, 0.0f)));
    return 0.10f + 0.06f * pedal + 0.04f * std::min(1.0f, speed / 60.0f);
}

// Each target is stored on its own with relaxed order, so a block may see the new pitch with the
// old loudness; the glide hides that. Click loudness does not depend on `running`, so the
// indicators are heard with the engine off.
void EngineNote::Set(const EngineNoteState& state) {
    const float volume = std::clamp(Finite(state.volume, 0.0f), 0.0f, 1.0f);
    m_targetHz.store(PitchHz(state.idleHz, state.speedKmh, state.throttle), std::memory_order_relaxed);
    m_targetLoudness.store(state.running ? Loudness(state.speedKmh, state.throttle) * volume : 0.0f,
                           std::memory_order_relaxed);
    m_roughness.store(std::clamp(Finite(state.roughness, 0.0f), 0.0f, 1.0f), std::memory_order_relaxed);
    m_tickLoudness.store(kTickLoudness * volume, std::memory_order_relaxed);
    m_indicating.store(state.indicating, std::memory_order_relaxed);
}

void EngineNote::SetGain(float gain) {
    m_gain.store(std::clamp(Finite(gain, 0.0f), 0.0f, 1.0f), std::memory_order_relaxed);
}

EngineNote::Targets EngineNote::LoadTargets() const {
    return {m_targetHz.load(std::memory_order_relaxed), m_targetLoudness.load(std::memory_order_relaxed),
            m_roughness.load(std::memory_order_relaxed), m_gain.load(std::memory_order_relaxed),
            m_indicating.load(std::memory_order_relaxed)};
}

// Indicating alone keeps this false, because the lamp cycle has to advance through the quiet gaps
// between clicks.
bool EngineNote::IsSilent(const Targets& targets) const {
    return targets.loudness <= 0.0f && m_loudness < 1e-5f && m_tickAge >= m_tickFrames && !targets.indicating;
}

// Loudness is fixed here for the whole click, so a later volume change is heard from the next one
// on.
void EngineNote::StartTick(bool lampsOn) {
    m_tickAge = 0;
    m_tickAmplitude = m_tickLoudness.load(std::memory_order_relaxed) * (lampsOn ? 1.0f : kTockShare);
    m_tickStep = kTwoPi * (lampsOn ? 2400.0 : 1700.0) / m_rate;
    m_tickEnvelope = 1.0f;
}

float EngineNote::NextTick() {
    if (m_tickAge >= m_tickFrames) return 0.0f;
    // A relay's click: a short ring that dies in a few milliseconds, with a 0.5 ms rise so it
    // starts from nothing, and cut off where it is already inaudible.
    const float rise = std::min(1.0f, static_cast<float>(m_tickAge) / (0.0005f * static_cast<float>(m_rate)));
    const float ring = static_cast<float>(std::sin(m_tickStep * static_cast<double>(m_tickAge)));
    const float sample = m_tickAmplitude * m_tickEnvelope * rise * ring;
    m_tickEnvelope *= m_tickDecay;
    ++m_tickAge;
    return sample;
}

// Runs once a frame towards targets that stay fixed for the block; each step covers the same share
// of what is left, so the values ease in without overshooting.
void EngineNote::Glide(const Targets& targets) {
    m_hz += (targets.hz - m_hz) * m_glide;
    m_loudness += (targets.loudness - m_loudness) * m_glide;
    m_gainNow += (targets.gain - m_gainNow) * m_glide;
}

float EngineNote::NextNoteSample(float roughness) {
    // Below this the note is under one 16-bit step (0.00001 * 32767 is about 0.33), so the sines
    // are skipped and the phases wait where they are.
    if (!(m_loudness > 1e-5f)) return 0.0f;
    m_phase += kTwoPi * m_hz / m_rate;
    // One subtraction is enough: at 2000 Hz and the lowest rate, 8000, a step is only a quarter
    // turn.
    if (m_phase >= kTwoPi) m_phase -= kTwoPi;
    m_subPhase += kTwoPi * 0.5 * m_hz / m_rate;
    if (m_subPhase >= kTwoPi) m_subPhase -= kTwoPi;
    // The fundamental with its second and third harmonics (from sin and cos of one angle),
    // normalised; the beat at half the pitch makes it a rumble rather than an organ note.
    const float s = static_cast<float>(std::sin(m_phase));
    const float c = static_cast<float>(std::cos(m_phase));
    // Uses sin 2x = 2sc and sin 3x = 3s - 4s^3. The weights 1, 0.5 and 0.25 add up to 1.75, so
    // dividing by that keeps the tone within -1..1.
    const float tone = (s + 0.5f * (2.0f * s * c) + 0.25f * (3.0f * s - 4.0f * s * s * s)) / 1.75f;
    const float beat = 0.8f + 0.2f * static_cast<float>(std::sin(m_subPhase));
    const float note = (1.0f - roughness) * tone + roughness * 3.0f * NextRoughNoise();
    return m_loudness * beat * note;
}

// A xorshift generator: its state must never be 0, or it would stay 0, and a nonzero seed never
// gets there. The result is scaled to -1..1 before the low-pass.
float EngineNote::NextRoughNoise() {
    m_noise ^= m_noise << 13;
    m_noise ^= m_noise >> 17;
    m_noise ^= m_noise << 5;
    const float white = static_cast<float>(m_noise) * (2.0f / 4294967295.0f) - 1.0f;
    m_noiseLowPassed += m_noiseCoeff * (white - m_noiseLowPassed);
    return m_noiseLowPassed;
}

void EngineNote::AdvanceBlink(double blinkStep) {
    const double before = m_blink;
    m_blink += blinkStep;
    // Subtracting 1 rather than resetting keeps the remainder, so the rhythm does not drift. At
    // 44100 Hz a cycle is 29400 frames, with the tock 14700 frames after the tick.
    if (m_blink >= 1.0) {
        m_blink -= 1.0;
        StartTick(true);
    } else if (before < 0.5 && m_blink >= 0.5) {
        StartTick(false);
    }
}

void EngineNote::MixInto(std::int16_t* stream, std::size_t frames) {
    const Targets targets = LoadTargets();
    // Must come before the silence test, so that the first tick starts in the very block that sees
    // the switch.
    if (targets.indicating && !m_wasIndicating) {
        m_blink = 0.0;  // the lamps come on as the switch is flicked
        StartTick(true);
    }
    m_wasIndicating = targets.indicating;
    if (IsSilent(targets) || !stream) {
        // With nothing sounding, gain can jump to its target unheard; the next note then fades in
        // from zero loudness at the right level.
        m_loudness = 0.0f;
        m_gainNow = targets.gain;
        return;
    }
    const double blinkStep = static_cast<double>(kBlinkHz) / m_rate;
    for (std::size_t i = 0; i < frames; ++i) {
        Glide(targets);
        float sample = NextNoteSample(targets.roughness);
        if (targets.indicating) AdvanceBlink(blinkStep);
        // Called even when the indicators are off, so a click already ringing dies away instead of
        // being cut.
        sample += NextTick();
        AddSaturating(stream + 2 * i, sample * m_gainNow * 32767.0f);
    }
}

}  // namespace rr
