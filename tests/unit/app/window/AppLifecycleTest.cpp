// The app's life through SDL's real event path: a phone's background and foreground events,
// pushed as the system sends them, reach the engine's pause and resume, the sound and the pause
// listeners (the ad SDK's notifier) before the push returns, with the preferences on disk by
// then; from another thread they wait for the main thread's next frame. Low memory flushes, the
// system's terminating quits, and the window's own events come through the poll.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/window/AppLifecycle.hpp"
#include "platform/audio/MixerAudio.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr::window {
namespace {

class AppLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
        ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        m_dir = std::filesystem::temp_directory_path() /
                ("roadrules-lifecycle-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        EngineSettings settings;
        settings.dataDir = m_dir;
        engine = std::make_unique<Engine>(settings);
        if (auto opened = MixerAudio::Open()) audio = opened.Take();
        ASSERT_TRUE(audio) << "no dummy sound device";
        engine->AddPauseListener([this](bool paused) { heard.push_back(paused); });
        lifecycle = std::make_unique<AppLifecycle>(*engine, audio.get());
    }
    void TearDown() override {
        lifecycle.reset();
        engine.reset();
        audio.reset();
        SDL_Quit();
        std::filesystem::remove_all(m_dir);
    }
    static void Push(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    /// The frame loop's poll, as the window runs it.
    void Poll() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) lifecycle->Handle(e);
    }

    std::unique_ptr<MixerAudio> audio;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AppLifecycle> lifecycle;
    std::vector<bool> heard;

private:
    std::filesystem::path m_dir;
};

TEST_F(AppLifecycleTest, TheBackgroundPausesBeforeThePushReturnsAndTheForegroundResumes) {
    engine->Prefs().SetInt("TotalCash", 120);
    ASSERT_TRUE(engine->Prefs().IsDirty());
    Push(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_TRUE(engine->IsApplicationPaused());
    EXPECT_TRUE(audio->IsPaused());
    EXPECT_FALSE(engine->Prefs().IsDirty()) << "saved before the system may stop the app";
    EXPECT_EQ(heard, std::vector<bool>{true});

    Poll();  // the same event from the queue changes nothing more
    EXPECT_EQ(heard, std::vector<bool>{true});
    Push(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_FALSE(engine->IsApplicationPaused());
    EXPECT_FALSE(audio->IsPaused());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(AppLifecycleTest, FromAnotherThreadTheEventsWaitForTheMainThreadsFrame) {
    std::thread system([] { Push(SDL_APP_WILLENTERBACKGROUND); });
    system.join();
    EXPECT_FALSE(engine->IsApplicationPaused()) << "the engine is the main thread's";
    engine->RunFrame();
    EXPECT_TRUE(engine->IsApplicationPaused());
    EXPECT_TRUE(audio->IsPaused());
}

TEST_F(AppLifecycleTest, LowMemoryFlushesAndTellsItsListenerAndTerminatingQuits) {
    int told = 0;
    lifecycle->SetLowMemoryListener([&] { ++told; });
    engine->Prefs().SetInt("TotalCash", 5);
    Push(SDL_APP_LOWMEMORY);
    EXPECT_FALSE(engine->Prefs().IsDirty());
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(engine->IsApplicationPaused());
    Push(SDL_APP_TERMINATING);
    EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(AppLifecycleTest, TheWindowMinimisedOrUnfocusedPausesThroughThePoll) {
    const auto window = [](Uint8 what) {
        SDL_Event e{};
        e.window.type = SDL_WINDOWEVENT;
        e.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_FALSE(engine->IsApplicationPaused()) << "not before the poll";
    Poll();
    EXPECT_TRUE(engine->IsApplicationPaused());
    window(SDL_WINDOWEVENT_RESTORED);
    Poll();
    EXPECT_FALSE(engine->IsApplicationPaused());
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    Push(SDL_QUIT);
    Poll();
    EXPECT_TRUE(engine->IsApplicationPaused());
    EXPECT_TRUE(engine->QuitRequested());
}

}  // namespace
}  // namespace rr::window
