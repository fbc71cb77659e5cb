// The player's car as heard: the engine note rising with speed, silence with the engine off or the
// app paused, the indicator's ticks at the blink rate; and which car state makes which sound.
// The generator is run directly, without a sound device.

#include "platform/audio/EngineNote.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Samples.hpp"
#include "platform/engine/sound/AudioSource.hpp"
#include "platform/vehicle/VehicleFixture.hpp"

namespace rr::test {
namespace {

constexpr int kRate = 44100;

std::size_t FramesOf(double seconds) {
    return static_cast<std::size_t>(seconds * kRate);
}

/// `seconds` of what `note` makes from here on.
std::vector<std::int16_t> Render(EngineNote& note, double seconds) {
    std::vector<std::int16_t> out(2 * FramesOf(seconds), 0);
    // In device-sized blocks, as the mixer asks for them.
    for (std::size_t at = 0; at < out.size() / 2; at += 1024)
        note.MixInto(out.data() + 2 * at, std::min<std::size_t>(1024, out.size() / 2 - at));
    return out;
}

EngineNoteState Running(float speedKmh, float throttle = 0.0f) {
    EngineNoteState state;
    state.running = true;
    state.speedKmh = speedKmh;
    state.throttle = throttle;
    state.roughness = 0.0f;  // a clean note, so its zero crossings give its pitch
    return state;
}

/// The pitch the note has settled at with `state`.
double SettledHz(const EngineNoteState& state) {
    EngineNote note(kRate);
    note.Set(state);
    Render(note, 0.5);  // the glide from idle
    return CrossingHz(Render(note, 1.0), kRate);
}

TEST(EngineNoteTest, ThePitchRisesWithSpeedAndWithThrottle) {
    double previous = 0.0;
    for (float speed : {0.0f, 15.0f, 30.0f, 45.0f, 60.0f}) {
        const double hz = SettledHz(Running(speed));
        EXPECT_NEAR(hz, EngineNote::PitchHz(EngineNoteState::kDefaultIdleHz, speed, 0.0f), 2.0) << speed;
        EXPECT_GT(hz, previous * 1.15) << speed;
        previous = hz;
    }
    EXPECT_GT(SettledHz(Running(30.0f, 1.0f)), SettledHz(Running(30.0f, 0.0f)) * 1.05);
    EXPECT_LE(EngineNote::PitchHz(400.0f, 1e9f, 1.0f), EngineNote::kMaxPitchHz);
}

TEST(EngineNoteTest, SilentWithTheEngineOffAndFadesOutWhenItStopsOrTheAppPauses) {
    EngineNote note(kRate);
    EXPECT_EQ(Peak(Render(note, 0.2)), 0) << "nothing before anything is set";

    EngineNoteState muted = Running(30.0f);
    muted.volume = 0.0f;  // the game's sound switch off
    note.Set(muted);
    EXPECT_EQ(Peak(Render(note, 0.2)), 0);

    note.Set(Running(30.0f));
    EXPECT_GT(Peak(Render(note, 0.3)), 1000);
    note.Set(EngineNoteState{});  // engine off
    const std::vector<std::int16_t> fading = Render(note, 1.0);
    EXPECT_GT(Peak(Frames(fading, 0, FramesOf(0.01))), 0) << "fades, does not cut";
    EXPECT_EQ(Peak(Frames(fading, FramesOf(0.6), FramesOf(0.4))), 0);

    note.Set(Running(30.0f));
    Render(note, 0.3);
    note.SetGain(0.0f);  // the app in the background
    EXPECT_EQ(Peak(Frames(Render(note, 1.0), FramesOf(0.6), FramesOf(0.4))), 0);
    note.SetGain(1.0f);
    EXPECT_GT(Peak(Render(note, 0.3)), 1000);
}

TEST(EngineNoteTest, TheIndicatorTicksOnAndOffAtTheBlinkRate) {
    EngineNote note(kRate);
    EngineNoteState blinking;
    blinking.indicating = true;  // the engine need not run
    note.Set(blinking);
    const std::vector<std::int16_t> ticks = Render(note, 2.0);

    // A tick is a burst after silence; between them there is nothing.
    std::vector<double> onsets;
    std::size_t quiet = FramesOf(1.0);
    for (std::size_t i = 0; i < ticks.size() / 2; ++i) {
        if (ticks[2 * i] == 0) {
            ++quiet;
            continue;
        }
        if (quiet > FramesOf(0.05)) onsets.push_back(static_cast<double>(i) / kRate);
        quiet = 0;
    }
    const double half = 0.5 / EngineNote::kBlinkHz;  // lamps on, then off, each a tick
    ASSERT_EQ(onsets.size(), 6u);
    for (std::size_t k = 0; k < onsets.size(); ++k) EXPECT_NEAR(onsets[k], static_cast<double>(k) * half, 0.005) << k;

    note.Set(EngineNoteState{});
    Render(note, 0.1);  // the tick that was sounding ends
    EXPECT_EQ(Peak(Render(note, 1.0)), 0);
}

// --- what the car's state sounds like -------------------------------------------------------

struct CarCase {
    const char* name;
    std::function<void(Car&)> arrange;
    float timeScale;
    bool running;
    bool indicating;
};

class EngineNoteCarTest : public VehicleFixture, public ::testing::WithParamInterface<CarCase> {};

TEST_P(EngineNoteCarTest, TheCarsStateSaysWhatSounds) {
    Car car = MakeCar();
    car.controller.indicator = IndicatorState::Left;
    GetParam().arrange(car);
    const EngineNoteState state = EngineNoteState::Of(&car.controller, GetParam().timeScale);
    EXPECT_EQ(state.running, GetParam().running);
    EXPECT_EQ(state.indicating, GetParam().indicating);
}

INSTANTIATE_TEST_SUITE_P(
    States, EngineNoteCarTest,
    ::testing::Values(CarCase{"EngineStarted", [](Car&) {}, 1.0f, true, true},
                      CarCase{"EngineNotStarted", [](Car& c) { c.controller.SetEnabled(false); }, 1.0f, false,
                              true},
                      CarCase{"IndicatorsOff", [](Car& c) { c.controller.indicator = IndicatorState::Off; },
                              1.0f, true, false},
                      CarCase{"CarHidden", [](Car& c) { c.object.SetActive(false); }, 1.0f, false, false},
                      CarCase{"GamePaused", [](Car&) {}, 0.0f, false, false}),
    [](const auto& c) { return std::string(c.param.name); });

class EngineVoiceTest : public VehicleFixture {};

TEST_F(EngineVoiceTest, ACarsOwnAudioSourceGivesItsEngineItsVoiceAndVolume) {
    EXPECT_FALSE(EngineNoteState::Of(nullptr, 1.0f).running) << "no player car: silence";

    Car car = MakeCar();
    car.controller.PinSpeed(42.0f);
    EngineNoteState plain = EngineNoteState::Of(&car.controller, 1.0f);
    EXPECT_FLOAT_EQ(plain.speedKmh, 42.0f);
    EXPECT_FLOAT_EQ(plain.idleHz, EngineNoteState::kDefaultIdleHz);
    EXPECT_FLOAT_EQ(plain.volume, 1.0f);

    AudioSource& voice = car.object.AddComponent<AudioSource>();
    voice.clip = {.name = "engine", .tone = 70.0f, .noise = 0.3f, .length = 1.0f};
    voice.volume = 0.0f;  // the game's sound switch off
    const EngineNoteState own = EngineNoteState::Of(&car.controller, 1.0f);
    EXPECT_FLOAT_EQ(own.idleHz, 70.0f);
    EXPECT_FLOAT_EQ(own.roughness, 0.3f);
    EXPECT_FLOAT_EQ(own.volume, 0.0f);
}

}  // namespace
}  // namespace rr::test
