#pragma once
// The sound of the player's car, made sample by sample on the audio thread: the engine's note,
// whose pitch rises with speed and throttle, and the indicator relay's tick (lamps on) and tock
// (lamps off) while the indicators blink. Nothing here is a recorded clip.
//
// Threads: the main thread says what the car should sound like, once a frame (Set, SetGain); the
// audio thread only reads that, through atomics, in MixInto, and glides to it over some tens of
// milliseconds, so a frame's step in speed or the engine going off never clicks. Everything else
// belongs to the audio thread (or to whoever calls MixInto without a device, as tests do).

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace rr {

class CarController;

/// What the player's car sounds like this frame.
struct EngineNoteState {
    static constexpr float kDefaultIdleHz = 45.0f;

    bool running = false;           ///< the engine is on; off, the note fades out
    float speedKmh = 0.0f;          ///< >= 0
    float throttle = 0.0f;          ///< -1..1
    float idleHz = kDefaultIdleHz;  ///< the note at standstill, 20..400 Hz
    float roughness = 0.15f;        ///< 0..1: how much of the note is noise
    float volume = 1.0f;            ///< 0..1: scales the note and the ticks
    bool indicating = false;        ///< the indicators blink: tick and tock at kBlinkHz

    /// The state of `car` (nullptr: silence) while game time runs at `timeScale`. The engine runs
    /// while the controller is live (active and enabled: the level enables it when the player starts
    /// the engine); the ticks sound while its object is active and its indicators are on. Neither
    /// sounds while game time stands still (the pause panel). An AudioSource on the car's object
    /// gives the car its voice: its clip's tone is the idle note, its noise the roughness and its
    /// volume the loudness, so the game's sound switch reaches the engine too.
    static EngineNoteState Of(const CarController* car, float timeScale);
};

class EngineNote {
public:
    static constexpr float kBlinkHz = 1.5f;  ///< indicator lamp cycles a second
    static constexpr float kMaxPitchHz = 2000.0f;

    /// `sampleRate` in Hz (clamped to 8000..192000).
    explicit EngineNote(int sampleRate);

    /// Main thread: what to sound like from now on. Numbers that are not finite count as 0
    /// (idleHz as its default); the others are clamped to their ranges.
    void Set(const EngineNoteState& state);
    /// Main thread: 0..1 over everything this makes (the effects level; 0 while the app is paused).
    void SetGain(float gain);

    /// Audio thread: adds the note and the ticks to `frames` interleaved stereo 16-bit frames,
    /// saturating. Does not allocate; costs next to nothing while all is silent.
    void MixInto(std::int16_t* stream, std::size_t frames);

    /// The pitch, in Hz, that the note settles at for these inputs (kMinToneHz..kMaxPitchHz): it
    /// rises with speed, and a little with throttle.
    static float PitchHz(float idleHz, float speedKmh, float throttle);
    /// The note's loudness, 0..1 of full scale before volume and gain, for these inputs.
    static float Loudness(float speedKmh, float throttle);

private:
    /// What the main thread last asked for, read once an audio block.
    struct Targets {
        float hz;
        float loudness;
        float roughness;
        float gain;
        bool indicating;
    };
    Targets LoadTargets() const;
    /// Nothing sounds, nor is about to: no note, no tick ringing, no indicators.
    bool IsSilent(const Targets& targets) const;
    /// One frame's share of the way from the pitch, loudness and gain now to the targets'.
    void Glide(const Targets& targets);
    /// The next sample of the note, before gain (0 while it is inaudible).
    float NextNoteSample(float roughness);
    /// The next sample of the low-passed noise that roughens the note.
    float NextRoughNoise();
    /// One frame through the lamp cycle: a tick as the lamps come on, a tock as they go off.
    void AdvanceBlink(double blinkStep);
    /// The next sample of the tick or tock that is sounding (0 when none).
    float NextTick();
    void StartTick(bool lampsOn);

    const int m_rate;
    const float m_glide;       // per-frame share of the way to a new pitch or loudness
    const float m_noiseCoeff;  // the roughness noise's low-pass

    // Written by the main thread, read by the audio thread.
    std::atomic<float> m_targetHz;
    std::atomic<float> m_targetLoudness{0.0f};
    std::atomic<float> m_roughness{0.0f};
    std::atomic<float> m_tickLoudness{0.0f};
    std::atomic<bool> m_indicating{false};
    std::atomic<float> m_gain{1.0f};

    // The audio thread's own.
    float m_hz;
    float m_loudness = 0.0f;
    float m_gainNow = 1.0f;
    double m_phase = 0.0;     // of the note, 0..2 pi
    double m_subPhase = 0.0;  // at half the note: the uneven beat of the cylinders
    std::uint32_t m_noise = 0x2545F491u;
    float m_noiseLowPassed = 0.0f;
    bool m_wasIndicating = false;
    double m_blink = 0.0;       // 0..1 through a lamp cycle; the lamps are on in the first half
    std::size_t m_tickAge = 0;  // frames since the tick started; >= m_tickFrames: none sounds
    std::size_t m_tickFrames;
    float m_tickAmplitude = 0.0f;
    double m_tickStep = 0.0;  // the tick's ring, radians a frame
    float m_tickDecay;        // per frame
    float m_tickEnvelope = 0.0f;
};

}  // namespace rr
