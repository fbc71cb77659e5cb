#include "app/window/RunWindow.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/window/FrameTimeGraph.hpp"
#include "app/window/SdlHost.hpp"
#include "platform/audio/MixerAudio.hpp"
#include "platform/engine/Log.hpp"
#include "platform/input/InputRouter.hpp"
#include "platform/render/GameRenderer.hpp"
#include "state/PreferenceKeys.hpp"
#include "state/Scenes.hpp"

namespace rr::window {
namespace {

constexpr std::string_view kTitle = "Road Rules";
/// Without vsync to pace it (the software renderer), a frame rate a display shows and a phone's
/// battery survives.
constexpr double kSoftwareFpsCap = 60.0;

struct SdlSession {
    bool started = false;
    ~SdlSession() {
        if (started) SDL_Quit();
    }
};
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

int Refuse(const std::string& why) {
    std::cerr << "roadrules play: " << why << '\n';
    return 1;
}

/// SDL picks a driver that shows nothing ("offscreen", "dummy") when it finds no display; that
/// is a display only when someone asked for it by name (tests do).
bool HasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string_view name(driver);
    if (name != "offscreen" && name != "dummy") return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && *asked;
}

/// The app's own events: closing, and leaving or returning to the screen (minimised, hidden,
/// focus lost, a phone's background), which pause the engine (preferences flushed, the ad SDK
/// told) and the sound.
void HandleAppEvent(const SDL_Event& event, Engine& engine, MixerAudio* audio) {
    const auto pause = [&](bool paused) {
        engine.SetApplicationPaused(paused);
        if (audio) audio->SetPaused(paused);
    };
    switch (event.type) {
        case SDL_QUIT:
            engine.Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            pause(false);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                pause(true);
            else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                     event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                pause(false);
            break;
        default:
            break;
    }
}

/// A game nobody is playing sleeps: in the background it wakes twice a second (the ad SDK and the
/// stores still get their frames); with game time frozen (a pause, an ad) three times, enough for
/// a countdown; any event wakes it at once and is answered in the next frame. Otherwise the frame
/// cap, if any (0: none).
double IdleFps(const Engine& engine, double fpsCap) {
    constexpr double kBackgroundFps = 2.0;
    constexpr double kFrozenFps = 3.0;
    const auto lower = [fpsCap](double idle) { return fpsCap > 0.0 ? std::min(fpsCap, idle) : idle; };
    if (engine.IsApplicationPaused()) return lower(kBackgroundFps);
    if (engine.Clock().timeScale == 0.0f) return lower(kFrozenFps);
    return fpsCap;
}

/// The player's settings as last applied; a value is passed down only when its preference changed.
struct AppliedSettings {
    int sensitivity = -1;
    int musicLevel = -1;
    int effectsLevel = -1;
    int fullscreen = -1;
    /// Frames per second at most, 0 for none; a cap from the command line wins over the player's.
    double fpsCap = 0.0;
};

/// Reads the player's settings (a few map lookups, once a frame) and hands changes to the window,
/// the mixer and the input router.
void ApplyPlayerSettings(PreferenceStore& store, SDL_Window& window, MixerAudio* audio, InputRouter& input,
                         const WindowOptions& options, bool software, AppliedSettings& applied) {
    const int sensitivity = store.GetInt(prefs::kSteeringSensitivity, prefs::kDefaultSensitivity);
    if (sensitivity != applied.sensitivity) {
        applied.sensitivity = sensitivity;
        input.Settings().tiltSensitivity = static_cast<float>(sensitivity) / 100.0f;
    }
    const int music = store.GetInt(prefs::kMusicLevel, prefs::kDefaultLevel);
    const int effects = store.GetInt(prefs::kEffectsLevel, prefs::kDefaultLevel);
    if (audio && music != applied.musicLevel) audio->SetMusicLevel(static_cast<float>(music) / 100.0f);
    if (audio && effects != applied.effectsLevel)
        audio->SetEffectsLevel(static_cast<float>(effects) / 100.0f);
    applied.musicLevel = music;
    applied.effectsLevel = effects;

    // On the first reading a window opened fullscreen from the command line stays so.
    const int fullscreen = store.GetInt(prefs::kFullscreen) == 1 ? 1 : 0;
    const bool firstReading = applied.fullscreen < 0;
    const bool change =
        firstReading ? fullscreen == 1 && !options.fullscreen : fullscreen != applied.fullscreen;
    if (change)
        SDL_SetWindowFullscreen(&window, fullscreen ? Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP} : Uint32{0});
    applied.fullscreen = fullscreen;

    const int cap = store.GetInt(prefs::kFrameCap, prefs::kDefaultFrameCap);
    if (options.fpsCap)
        applied.fpsCap = *options.fpsCap;
    else if (cap > 0)
        applied.fpsCap = static_cast<double>(cap);
    else
        applied.fpsCap = software ? kSoftwareFpsCap : 0.0;
}

ScreenSize OutputSize(SDL_Renderer& renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(&renderer, &w, &h);
    return {w, h};
}

}  // namespace

int RunWindow(const EngineSettings& settings, const WindowOptions& options) {
    // Read once, before the first window surface: without it the software renderer still uploads
    // every frame through OpenGL.
    if (options.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");

    SdlSession session;
    // A mouse press is the player's finger on a desktop: the pointer router takes the mouse and
    // touches alike, and fake mouse events made from touches are dropped by the input router.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Refuse(std::string("cannot open a window: ") + SDL_GetError());
    session.started = true;
    if (!HasDisplay()) return Refuse("cannot open a window: there is no display here (SDL found none)");
    // Gamepads and the tilt sensor are welcome but not needed: without them the keys and the
    // mouse stand in.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
        Log::Error(std::string("roadrules play: no gamepads or tilt sensor: ") + SDL_GetError());

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The preference store opens with the engine, after the window; the player's fullscreen
    // choice follows on the first frame.
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow(std::string(kTitle).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.size.width, options.size.height, flags));
    if (!window) return Refuse(std::string("cannot open a window: ") + SDL_GetError());

    const bool vsync = !options.fpsCap && !options.software;
    std::unique_ptr<SDL_Renderer, WindowDeleter> renderer;
    if (!options.software) {
        Uint32 rendererFlags = SDL_RENDERER_ACCELERATED;
        if (vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
        renderer.reset(SDL_CreateRenderer(window.get(), -1, rendererFlags));
    }
    const bool software = !renderer;
    if (software) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) return Refuse(std::string("cannot draw in the window: ") + SDL_GetError());

    // Declared before the engine, so it outlives every AudioSource's last stop.
    std::unique_ptr<MixerAudio> audio;
    if (auto opened = MixerAudio::Open())
        audio = opened.Take();
    else
        Log::Error(opened.Error());

    auto ownedHost = std::make_unique<SdlHost>();
    SdlHost& host = *ownedHost;
    host.SetAudio(audio.get());
    Engine engine(settings, std::move(ownedHost));
    engine.SetScreenSize(OutputSize(*renderer));
    Status booted = engine.ReadBuildList();
    if (booted) booted = engine.LoadSceneNow(scenes::kSplash);
    if (!booted) return Refuse(booted.Error());

    render::GameRenderer drawer(*renderer, settings.contentDir);
    InputRouter input(engine);
    FrameTimeGraph graph;
    AppliedSettings applied;
    bool firstShown = false;
    double lastFrameStart = host.NowSeconds();
    double lastTitle = lastFrameStart;

    while (!host.QuitRequested() && !engine.QuitRequested()) {
        const double frameStart = host.NowSeconds();
        graph.Add(frameStart - lastFrameStart);
        lastFrameStart = frameStart;

        // Everything that happened before this frame acts in this frame's Update.
        const ScreenSize screen = OutputSize(*renderer);
        engine.SetScreenSize(screen);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            HandleAppEvent(event, engine, audio.get());
            input.Handle(event, screen);
        }
        if (engine.QuitRequested()) break;

        ApplyPlayerSettings(engine.Prefs(), *window, audio.get(), input, options, software, applied);
        engine.RunMeasuredFrame();
        if (audio) audio->Update(engine);
        drawer.Draw(engine, screen);
        if (options.showFps) graph.Draw(*renderer, screen.height);
        SDL_RenderPresent(renderer.get());

        if (!firstShown) {
            firstShown = true;
            if (options.showFps) {
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - options.processStart)
                                    .count();
                std::cout << "first frame presented after " << ms << " ms" << std::endl;
            }
        }
        if (options.showFps && frameStart - lastTitle >= 0.5) {
            lastTitle = frameStart;
            SDL_SetWindowTitle(window.get(), (std::string(kTitle) + " - " + graph.Summary()).c_str());
        }
        // The frame's time is up; sleep the rest, or until the player does something when the
        // game is idle (see IdleFps).
        const double cap = IdleFps(engine, applied.fpsCap);
        if (cap > 0.0) {
            const double left = 1.0 / cap - (host.NowSeconds() - frameStart);
            if (left > 0.0) SDL_WaitEventTimeout(nullptr, static_cast<int>(left * 1000.0));
        }
    }
    // The player's progress is what the session was for: a save that did not reach the disk
    // ends the session with the reason and a non-zero code.
    if (const Status kept = engine.KeepData(); !kept) {
        std::cerr << "roadrules play: " << kept.Error() << '\n';
        return 3;
    }
    return 0;
}

}  // namespace rr::window
