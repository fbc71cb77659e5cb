// The player's settings reach what they set: the mixer's levels, the input router's sensitivity,
// rumble and tilt level, each only when its preference changes; a level the router takes comes
// back to the store; the game's own sound switches are left to the game. And what hands the
// autopilot's demo back to the player.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "app/window/PlayerSettingsApplier.hpp"
#include "app/window/StandInPlayer.hpp"
#include "platform/audio/MixerAudio.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/input/InputRouter.hpp"
#include "state/PreferenceKeys.hpp"

namespace rr::window {
namespace {

class PlayerSettingsApplierTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
        if (auto opened = MixerAudio::Open()) audio = opened.Take();
        ASSERT_TRUE(audio) << "no dummy sound device";
    }
    void Apply() { applier.Apply(engine.Prefs(), {nullptr, audio.get(), &input}); }

    std::unique_ptr<MixerAudio> audio;
    Engine engine;
    InputRouter input{engine};
    WindowOptions options;
    PlayerSettingsApplier applier{options, true};
};

TEST_F(PlayerSettingsApplierTest, DefaultsFirstThenEachChangeReachesItsTarget) {
    PreferenceStore& prefs = engine.Prefs();
    input.Settings().tiltSensitivity = 0.3f;  // not the player's: the first reading sets it
    Apply();
    EXPECT_EQ(input.Settings().tiltSensitivity, 1.0f);
    EXPECT_TRUE(input.Settings().rumble);
    EXPECT_FALSE(input.PlayerTiltLevel());
    EXPECT_EQ(audio->MusicLevel(), 1.0f);
    EXPECT_EQ(applier.FpsCap(), 60.0);

    prefs.SetInt(prefs::kSteeringSensitivity, 130);
    prefs.SetInt(prefs::kMusicLevel, 40);
    prefs.SetInt(prefs::kEffectsLevel, 0);
    prefs.SetInt(prefs::kRumble, 0);
    prefs.SetInt(prefs::kTiltLevelSet, 1);
    prefs.SetInt(prefs::kTiltLevel, -9050);
    prefs.SetInt(prefs::kFrameCap, 30);
    Apply();
    EXPECT_FLOAT_EQ(input.Settings().tiltSensitivity, 1.3f);
    EXPECT_FLOAT_EQ(audio->MusicLevel(), 0.4f);
    EXPECT_EQ(audio->EffectsLevel(), 0.0f);
    EXPECT_FALSE(input.Settings().rumble);
    ASSERT_TRUE(input.PlayerTiltLevel());
    EXPECT_FLOAT_EQ(*input.PlayerTiltLevel(), -90.5f);
    EXPECT_EQ(applier.FpsCap(), 30.0);

    // Unchanged preferences are not handed on again: what else set a value keeps it.
    audio->SetMusicLevel(1.0f);
    Apply();
    EXPECT_EQ(audio->MusicLevel(), 1.0f);
    // The game's switches are not settings: neither is written, whatever the levels.
    EXPECT_FALSE(prefs.HasKey(prefs::kMusic));
    EXPECT_FALSE(prefs.HasKey(prefs::kSounds));

    prefs.SetInt(prefs::kTiltLevelSet, 0);
    Apply();
    EXPECT_FALSE(input.PlayerTiltLevel());
}

// The sound device opens after the first frame: the frames before it had no mixer to hand the
// levels to, and the mixer gets them when it comes, changed or not.
TEST_F(PlayerSettingsApplierTest, AMixerThatComesLaterGetsTheLevels) {
    engine.Prefs().SetInt(prefs::kMusicLevel, 40);
    engine.Prefs().SetInt(prefs::kEffectsLevel, 70);
    applier.Apply(engine.Prefs(), {nullptr, nullptr, &input});
    EXPECT_EQ(audio->MusicLevel(), 1.0f);
    Apply();
    EXPECT_FLOAT_EQ(audio->MusicLevel(), 0.4f);
    EXPECT_FLOAT_EQ(audio->EffectsLevel(), 0.7f);
}

TEST_F(PlayerSettingsApplierTest, ALevelTheRouterTookIsStoredAndComesBackTheSame) {
    PlayerSettingsApplier::StoreTiltLevel(engine.Prefs(), 270.25f);  // the same hold as -89.75
    EXPECT_EQ(engine.Prefs().GetInt(prefs::kTiltLevelSet), 1);
    EXPECT_EQ(engine.Prefs().GetInt(prefs::kTiltLevel), -8975);
    Apply();
    ASSERT_TRUE(input.PlayerTiltLevel());
    EXPECT_FLOAT_EQ(*input.PlayerTiltLevel(), -89.75f);
}

TEST(StandInPlayerTest, AKeyAClickATouchOrAPadButtonTakesOverAndNothingElseDoes) {
    const auto event = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    for (const Uint32 type : {SDL_KEYDOWN, SDL_MOUSEBUTTONDOWN, SDL_FINGERDOWN, SDL_CONTROLLERBUTTONDOWN})
        EXPECT_TRUE(IsTakeOver(event(type))) << type;
    for (const Uint32 type : {SDL_KEYUP, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP, SDL_FINGERMOTION,
                              SDL_CONTROLLERAXISMOTION, SDL_WINDOWEVENT, SDL_SENSORUPDATE})
        EXPECT_FALSE(IsTakeOver(event(type))) << type;
    SDL_Event repeat = event(SDL_KEYDOWN);
    repeat.key.repeat = 1;
    EXPECT_FALSE(IsTakeOver(repeat)) << "a key held since before the demo";
    SDL_Event fromTouch = event(SDL_MOUSEBUTTONDOWN);
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(IsTakeOver(fromTouch)) << "the finger's own event counts, not SDL's copy";
}

}  // namespace
}  // namespace rr::window
