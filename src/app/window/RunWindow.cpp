#include "app/window/RunWindow.hpp"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/start/GameStart.hpp"
#include "app/window/AppLifecycle.hpp"
#include "app/window/BrowserPage.hpp"
#include "app/window/FrameLog.hpp"
#include "app/window/FrameTimeGraph.hpp"
#include "app/window/HangupSignal.hpp"
#include "app/window/KeyHelpOverlay.hpp"
#include "app/window/PlayerSettingsApplier.hpp"
#include "app/window/SdlHost.hpp"
#include "platform/audio/MixerAudio.hpp"
#include "platform/engine/base/EngineObject.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/AudioDevice.hpp"
#include "platform/engine/sound/AudioSource.hpp"
#include "platform/input/InputRouter.hpp"
#include "platform/input/base/KeyMap.hpp"
#include "platform/render/GameRenderer.hpp"
#include "platform/render/SdlHandles.hpp"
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
[[maybe_unused]] void OnExitWhilePlaying() {
    Engine* engine = std::exchange(g_playing, nullptr);
    if (!engine) return;
    std::cerr << "roadrules play: the display was lost; the game's settings and progress are saved"
              << std::endl;
    engine->Prefs().Flush();
}

ExitCode Refuse(const std::string& why) {
    std::cerr << "roadrules play: " << why << '\n';
    return ExitCode::Failed;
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

/// The pixels a frame is drawn on: the renderer's output, cut to its largest texture side (a
/// window made larger than that shows the frame in its top left part).
ScreenSize OutputSize(SDL_Renderer& renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(&renderer, &w, &h);
    return render::DrawingSize(renderer, {w, h});
}

/// Everything a frame uses, in one place on the heap: a browser runs the frames from its own loop
/// after RunWindow has returned. Members are destroyed bottom up, so the engine (and every
/// AudioSource's last stop) goes before the mixer, the renderer and the window, and SDL stops last.
struct WindowGame {
    WindowOptions options;
    SdlSession session;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<SDL_Renderer, WindowDeleter> renderer;
    bool software = false;
    std::unique_ptr<MixerAudio> audio;
    SdlHost* host = nullptr;  // owned by the engine
    std::unique_ptr<Engine> engine;
    std::unique_ptr<render::GameRenderer> drawer;
    std::unique_ptr<InputRouter> input;
    std::unique_ptr<AppLifecycle> lifecycle;
    std::unique_ptr<KeyHelpOverlay> help;
    std::unique_ptr<StandInPlayer> standIn;
    std::unique_ptr<PlayerSettingsApplier> playerSettings;
    std::unique_ptr<FrameLog> frameLog;
    FrameTimeGraph graph;
    bool firstShown = false;
    bool soundOpened = false;  // tried: the device may be missing
    double lastFrameStart = 0.0;
    double lastTitle = 0.0;
    double frameStart = 0.0;
    /// Watches the window's size changes while it lives (KeepWithinLargestSide); destroyed first.
    struct SizeWatch {
        WindowGame* game = nullptr;
        ~SizeWatch();
    } sizeWatch;
};

/// The longest side the window may have: the renderer's largest texture side, and no more than
/// a side larger than any display's, as what it draws on (the software renderer's window surface,
/// the X server's image of a GL drawable) is as large as the window.
int LargestWindowSide(const WindowGame& game) {
    constexpr int kLargestWindowSide = 8192;
    return game.renderer ? std::min(render::LargestTextureSide(*game.renderer), kLargestWindowSide)
                         : kLargestWindowSide;
}

/// A window made larger than that (by a window manager that ignores its maximum size, or a tool)
/// is put back within it as its size changes, before the renderer sees the change: the software
/// renderer makes its surface for the new size at once, and one past 4 GB is not made right.
int KeepWithinLargestSide(void* data, SDL_Event* event) {
    const WindowGame& game = *static_cast<const WindowGame*>(data);
    if (event->type != SDL_WINDOWEVENT || event->window.event != SDL_WINDOWEVENT_SIZE_CHANGED ||
        !game.window || event->window.windowID != SDL_GetWindowID(game.window.get()))
        return 0;
    int w = 0, h = 0;
    SDL_GetWindowSize(game.window.get(), &w, &h);
    const int side = LargestWindowSide(game);
    if (w > side || h > side) SDL_SetWindowSize(game.window.get(), std::min(w, side), std::min(h, side));
    return 0;
}

WindowGame::SizeWatch::~SizeWatch() {
    if (game) SDL_DelEventWatch(&KeepWithinLargestSide, game);
}

/// The game's window, `size` in window points.
Status OpenWindow(WindowGame& game, ScreenSize size) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (game.options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The preference store opens with the engine, after the window; the player's fullscreen
    // choice follows on the first frame.
    game.window.reset(SDL_CreateWindow(std::string(kTitle).c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, size.width, size.height, flags));
    if (!game.window) return Fail(std::string("cannot open a window: ") + SDL_GetError());
    return {};
}

/// The window's renderer: the accelerated one unless the options ask for software or there is
/// none, then SDL's software renderer.
Status OpenRenderer(WindowGame& game) {
    const WindowOptions& options = game.options;
    const bool vsync = !options.fpsCap && !options.software;
    if (!options.software) {
        Uint32 rendererFlags = SDL_RENDERER_ACCELERATED;
        if (vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
        game.renderer.reset(SDL_CreateRenderer(game.window.get(), -1, rendererFlags));
    }
    game.software = !game.renderer;
    if (game.software) game.renderer.reset(SDL_CreateRenderer(game.window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!game.renderer) return Fail(std::string("cannot draw in the window: ") + SDL_GetError());
    return {};
}

/// The drawing on a renderer just opened: the game's renderer, and the low-memory answer that
/// lets go of its textures.
void OpenDrawer(WindowGame& game, const std::filesystem::path& contentDir) {
    game.drawer = std::make_unique<render::GameRenderer>(*game.renderer, contentDir);
    // A phone short of memory gets the textures back; what the next frame shows is drawn again.
    game.lifecycle->SetLowMemoryListener([drawer = game.drawer.get()] { drawer->ReleaseTextures(); });
}

/// Opens the window, the sound and the engine, and loads the first scene; why not, if it cannot.
Status OpenWindowGame(WindowGame& game, const EngineSettings& settings) {
    const WindowOptions& options = game.options;
    // Read once, before the first window surface: without it the software renderer still uploads
    // every frame through OpenGL.
    if (options.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#ifdef __GLIBC__
    // Textures and sounds are large blocks that come and go with the scenes: each in its own
    // mapping, so that a freed one goes back to the system instead of holding the heap's peak.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");

    // A mouse press is the player's finger on a desktop: the pointer router takes the mouse and
    // touches alike, and fake mouse events made from touches are dropped by the input router.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Fail(std::string("cannot open a window: ") + SDL_GetError());
    TreatHangupAsTerminate();
    game.session.started = true;
    if (!HasDisplay()) return Fail("cannot open a window: there is no display here (SDL found none)");
    // Gamepads and the tilt sensor are welcome but not needed: without them the keys and the
    // mouse stand in.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
        Log::Error(std::string("roadrules play: no gamepads or tilt sensor: ") + SDL_GetError());

    if (Status opened = OpenWindow(game, options.size); !opened) return opened;
    // Before the renderer's own watch, so that it never sees a size past the largest.
    SDL_AddEventWatch(&KeepWithinLargestSide, &game);
    game.sizeWatch.game = &game;

    if (Status drawing = OpenRenderer(game); !drawing) return drawing;
    SDL_SetWindowMaximumSize(game.window.get(), LargestWindowSide(game), LargestWindowSide(game));

    // The sound device opens after the first frame is shown (OpenSound).
    auto ownedHost = std::make_unique<SdlHost>();
    game.host = ownedHost.get();
    Result<std::unique_ptr<Engine>> started = StartGame(settings, std::move(ownedHost), std::monostate{});
    if (!started) return Fail(started.Error());
    game.engine = started.Take();
    Engine& engine = *game.engine;
    // The splash is laid out for the window's size from its first frame.
    engine.SetScreenSize(OutputSize(*game.renderer));
    if (Status splash = engine.LoadSceneNow(scenes::kSplash); !splash) return splash;

    game.input = std::make_unique<InputRouter>(engine);
    game.input->SetTiltLevelListener(
        [&engine](float degrees) { PlayerSettingsApplier::StoreTiltLevel(engine.Prefs(), degrees); });
    game.lifecycle = std::make_unique<AppLifecycle>(engine, game.audio.get());
    OpenDrawer(game, settings.contentDir);
    game.help = std::make_unique<KeyHelpOverlay>(engine, KeyHelpLines());
    if (options.standIn) game.standIn = options.standIn(engine);
    game.playerSettings = std::make_unique<PlayerSettingsApplier>(options, game.software);
    game.frameLog = std::make_unique<FrameLog>(options.frameLog);
    game.lastFrameStart = game.host->NowSeconds();
    game.lastTitle = game.lastFrameStart;
    return {};
}

/// Opens the sound device, once, and hands it to what plays and pauses sounds. A machine without
/// one can take a tenth of a second to say so (ALSA's probe of the cards), which is why a window
/// opens it after its first frame is on the screen. The loops the game started before then (music
/// a scene plays on awake) start now; a one-shot of those frames is over.
void OpenSound(WindowGame& game) {
    game.soundOpened = true;
    auto opened = MixerAudio::Open();
    if (!opened) {
        Log::Error(opened.Error());
        return;
    }
    game.audio = opened.Take();
    game.host->SetAudio(game.audio.get());
    game.lifecycle->SetAudio(game.audio.get());
    for (const PlayRecord& play : game.engine->Audio().Played()) {
        if (!play.loop || play.oneShot) continue;
        const auto* source = dynamic_cast<const AudioSource*>(EngineObject::Find(play.source));
        if (source && source->IsPlaying()) game.audio->PlaySound(play);
    }
}

/// One frame: the events, the engine's frame, drawing and presenting. False once the game is over
/// (it quit, or the window was closed).
bool RunFrame(WindowGame& game) {
    Engine& engine = *game.engine;
    const WindowOptions& options = game.options;
    if (game.host->QuitRequested() || engine.QuitRequested()) return false;
    const double frameStart = game.host->NowSeconds();
    game.frameStart = frameStart;
    game.graph.Add(frameStart - game.lastFrameStart);
    game.lastFrameStart = frameStart;

    // Everything that happened before this frame acts in this frame's Update.
    game.frameLog->FrameStarts();
    const ScreenSize screen = OutputSize(*game.renderer);
    engine.SetScreenSize(screen);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The renderer lost its textures (a device reset, a phone's GL context): made again.
        if (event.type == SDL_RENDER_DEVICE_RESET || event.type == SDL_RENDER_TARGETS_RESET)
            game.drawer->ReleaseTextures();
        game.frameLog->Took(event);
        game.lifecycle->Handle(event);
        if (game.standIn && IsTakeOver(event)) {
            std::exchange(game.standIn, nullptr)->HandOver();
            continue;
        }
        game.input->Handle(event, screen);
    }
    if (engine.QuitRequested()) return false;

    game.playerSettings->Apply(engine.Prefs(), {game.window.get(), game.audio.get(), game.input.get()});
    if (game.standIn) game.standIn->Act();
    game.help->Show(game.input->HelpShown());
    engine.RunMeasuredFrame();
    if (game.audio) game.audio->Update(engine);
    game.drawer->Draw(engine, screen);
    if (options.showFps) game.graph.Draw(*game.renderer, screen.height);
    SDL_RenderPresent(game.renderer.get());
    game.frameLog->Presented();

    if (!game.firstShown) {
        game.firstShown = true;
        if (options.showFps) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - options.processStart)
                                .count();
            std::cout << "first frame presented after " << ms << " ms" << std::endl;
        }
    }
    if (!game.soundOpened) OpenSound(game);
    if (options.showFps && frameStart - game.lastTitle >= 0.5) {
        game.lastTitle = frameStart;
        SDL_SetWindowTitle(game.window.get(), (std::string(kTitle) + " - " + game.graph.Summary()).c_str());
    }
    return true;
}

/// The frame's time is up; sleeps the rest, or until the player does something when the game is
/// idle (see IdleFps). The browser paces a page's frames itself.
[[maybe_unused]] void WaitForNextFrame(WindowGame& game) {
    const double cap = IdleFps(*game.engine, game.playerSettings->FpsCap());
    if (cap <= 0.0) return;
    const double left = 1.0 / cap - (game.host->NowSeconds() - game.frameStart);
    if (left > 0.0) SDL_WaitEventTimeout(nullptr, static_cast<int>(left * 1000.0));
}

/// A page's GPU context came back after the browser took it: every texture of the old one is
/// gone, so the renderer and the game's drawing are made again (the software renderer where the
/// accelerated one can no longer be made). The window is made again too: letting go of the old
/// context also drops every listener SDL had on the page's canvas (the taps, the mouse), and a
/// new window sets them again.
[[maybe_unused]] Status RenewRenderer(WindowGame& game, const std::filesystem::path& contentDir) {
    int width = 0, height = 0;
    SDL_GetWindowSize(game.window.get(), &width, &height);
    game.drawer.reset();
    game.renderer.reset();
    game.window.reset();
    if (Status opened = OpenWindow(game, {std::max(width, 1), std::max(height, 1)}); !opened) return opened;
    if (Status drawing = OpenRenderer(game); !drawing) return drawing;
    OpenDrawer(game, contentDir);
    game.playerSettings = std::make_unique<PlayerSettingsApplier>(game.options, game.software);
    return {};
}

}  // namespace

ExitCode RunWindow(const EngineSettings& settings, const WindowOptions& options) {
    auto game = std::make_unique<WindowGame>();
    game->options = options;
    // The player sits in front of the window: a rewarded ad watched to its end pays by itself.
    EngineSettings watched = settings;
    watched.personWatches = true;
    if (Status opened = OpenWindowGame(*game, watched); !opened) return Refuse(opened.Error());
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: the page calls the frame on each of its animation frames, and the
    // game lives until the page closes or the game quits.
    // A browser opens its sound without probing for cards; the page takes the mixer from the start.
    OpenSound(*game);
    WindowGame* page = game.release();
    BrowserPage::Run(
        {.frame = [page] { return RunFrame(*page); },
         .close = [page] { delete page; },
         .renewRenderer = [page,
                           contentDir = settings.contentDir] { return RenewRenderer(*page, contentDir); },
         .lifecycle = page->lifecycle.get(),
         .input = page->input.get()});
    return ExitCode::Ok;
#else
    static const bool exitHooked = std::atexit(&OnExitWhilePlaying) == 0;
    if (!exitHooked) Log::Error("roadrules play: a lost display could not be prepared for");
    g_playing = game->engine.get();
    while (RunFrame(*game)) WaitForNextFrame(*game);
    g_playing = nullptr;
    // The player's progress is what the session was for: a save that did not reach the disk
    // ends the session with the reason and a non-zero code.
    if (const Status kept = game->engine->KeepData(); !kept) {
        std::cerr << "roadrules play: " << kept.Error() << '\n';
        return ExitCode::DataNotKept;
    }
    return ExitCode::Ok;
#endif
}

}  // namespace rr::window
