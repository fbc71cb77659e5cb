#include "app/window/RunWindow.hpp"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/window/AppLifecycle.hpp"
#include "app/window/FrameLog.hpp"
#include "app/window/FrameTimeGraph.hpp"
#include "app/window/KeyHelpOverlay.hpp"
#include "app/window/PlayerSettingsApplier.hpp"
#include "app/window/SdlHost.hpp"
#include "platform/audio/MixerAudio.hpp"
#include "platform/engine/Log.hpp"
#include "platform/input/InputRouter.hpp"
#include "platform/input/KeyMap.hpp"
#include "platform/render/GameRenderer.hpp"
#include "state/Scenes.hpp"

namespace rr::window {
namespace {

constexpr std::string_view kTitle = "Road Rules";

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

/// The engine of the window being played, for OnExitWhilePlaying; null outside RunWindow's loop.
Engine* g_playing = nullptr;

/// A display library that loses its display ends the process itself (Xlib exits when its
/// connection breaks, the server gone): the player is told why in one line, and the preferences
/// written since the last frame's flush are flushed. The exit code stays the library's (non-zero).
void OnExitWhilePlaying() {
    Engine* engine = std::exchange(g_playing, nullptr);
    if (!engine) return;
    std::cerr << "roadrules play: the display was lost; the game's settings and progress are saved"
              << std::endl;
    engine->Prefs().Flush();
}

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
#ifdef __GLIBC__
    // Textures and sounds are large blocks that come and go with the scenes: each in its own
    // mapping, so that a freed one goes back to the system instead of holding the heap's peak.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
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
    input.SetTiltLevelListener(
        [&engine](float degrees) { PlayerSettingsApplier::StoreTiltLevel(engine.Prefs(), degrees); });
    AppLifecycle lifecycle(engine, audio.get());
    // A phone short of memory gets the textures back; what the next frame shows is drawn again.
    lifecycle.SetLowMemoryListener([&drawer] { drawer.ReleaseTextures(); });
    KeyHelpOverlay help(engine, KeyHelpLines());
    std::unique_ptr<StandInPlayer> standIn = options.standIn ? options.standIn(engine) : nullptr;
    FrameTimeGraph graph;
    FrameLog frameLog(options.frameLog);
    PlayerSettingsApplier playerSettings(options, software);
    bool firstShown = false;
    static const bool exitHooked = std::atexit(&OnExitWhilePlaying) == 0;
    if (!exitHooked) Log::Error("roadrules play: a lost display could not be prepared for");
    g_playing = &engine;
    struct NotPlaying {
        ~NotPlaying() { g_playing = nullptr; }
    } notPlaying;
    double lastFrameStart = host.NowSeconds();
    double lastTitle = lastFrameStart;

    while (!host.QuitRequested() && !engine.QuitRequested()) {
        const double frameStart = host.NowSeconds();
        graph.Add(frameStart - lastFrameStart);
        lastFrameStart = frameStart;

        // Everything that happened before this frame acts in this frame's Update.
        frameLog.FrameStarts();
        const ScreenSize screen = OutputSize(*renderer);
        engine.SetScreenSize(screen);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // The renderer lost its textures (a device reset, a phone's GL context): made again.
            if (event.type == SDL_RENDER_DEVICE_RESET || event.type == SDL_RENDER_TARGETS_RESET)
                drawer.ReleaseTextures();
            frameLog.Took(event);
            lifecycle.Handle(event);
            if (standIn && IsTakeOver(event)) {
                std::exchange(standIn, nullptr)->HandOver();
                continue;
            }
            input.Handle(event, screen);
        }
        if (engine.QuitRequested()) break;

        playerSettings.Apply(engine.Prefs(), {window.get(), audio.get(), &input});
        if (standIn) standIn->Act();
        help.Show(input.HelpShown());
        engine.RunMeasuredFrame();
        if (audio) audio->Update(engine);
        drawer.Draw(engine, screen);
        if (options.showFps) graph.Draw(*renderer, screen.height);
        SDL_RenderPresent(renderer.get());
        frameLog.Presented();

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
        const double cap = IdleFps(engine, playerSettings.FpsCap());
        if (cap > 0.0) {
            const double left = 1.0 / cap - (host.NowSeconds() - frameStart);
            if (left > 0.0) SDL_WaitEventTimeout(nullptr, static_cast<int>(left * 1000.0));
        }
    }
    return 0;
}

}  // namespace rr::window
