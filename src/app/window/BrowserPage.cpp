#include "app/window/BrowserPage.hpp"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cmath>
#include <optional>
#include <utility>

#include "app/window/AppLifecycle.hpp"
#include "platform/engine/core/DeviceRequests.hpp"
#include "platform/input/InputRouter.hpp"

// The page's script (web/page.js) keeps the saves folder in IndexedDB, holds the wake lock, makes
// the phone vibrate and tells the player what the browser refused; these reach it.
EM_JS(void, rr_js_sync_saves, (), {
    if (Module.roadrules) Module.roadrules.syncSavesIfChanged();
});

/// After a frame: its own time (the page's measure of the game's cost) and a copy of the saves
/// if the frame changed them.
EM_JS(void, rr_js_frame_done, (double ms), {
    if (Module.roadrules) Module.roadrules.frameDone(ms);
});

EM_JS(void, rr_js_game_closed, (), {
    if (Module.roadrules) Module.roadrules.gameClosed();
});

EM_JS(void, rr_js_keep_screen_on, (int on), {
    if (Module.roadrules) Module.roadrules.keepScreenOn(on != 0);
});

/// The strength (0..1) and length (seconds) of a rumble, as a vibration.
EM_JS(void, rr_js_vibrate, (double strength, double seconds), {
    if (Module.roadrules) Module.roadrules.vibrate(strength, seconds);
});

EM_JS(void, rr_js_drawing_renewed, (const char* failure), {
    if (Module.roadrules) Module.roadrules.drawingRenewed(failure ? UTF8ToString(failure) : "");
});

namespace rr::window {
namespace {

// The page runs one game; the browser's callbacks find it here.
std::optional<BrowserPage::Game> g_game;

/// Why the game is paused: the tab hidden (or the phone upright), the GPU context lost. It plays
/// when neither holds.
struct PauseReasons {
    bool hidden = false;
    bool gpuLost = false;
    bool renewDrawing = false;  ///< the context came back; the next frame makes the renderer again
};
PauseReasons g_pause;

void ApplyPause() {
    const bool paused = g_pause.hidden || g_pause.gpuLost;
    g_game->lifecycle->SetPaused(paused);
    rr_js_sync_saves();
}

/// Without a renderer nothing can be drawn: the game stays paused (its progress is kept) and the
/// page says why.
void RenewDrawing() {
    g_pause.renewDrawing = false;
    const Status renewed = g_game->renewRenderer();
    rr_js_drawing_renewed(renewed ? nullptr : renewed.Error().c_str());
    if (!renewed) return;
    g_pause.gpuLost = false;
    ApplyPause();
}

void Tick() {
    if (!g_game) return;
    if (g_pause.renewDrawing) RenewDrawing();
    // Nothing can be drawn on a lost context; the game waits, paused, for it to come back.
    if (g_pause.gpuLost) return;
    const double start = emscripten_get_now();
    if (g_game->frame()) {
        rr_js_frame_done(emscripten_get_now() - start);
        return;
    }
    // The game quit: a page cannot close its own tab, so it stops drawing, keeps what was saved
    // and says how to play again.
    emscripten_cancel_main_loop();
    BrowserPage::Game game = std::move(*g_game);
    g_game.reset();
    game.close();
    rr_js_sync_saves();
    rr_js_game_closed();
}

void Vibrate(const Rumble& rumble) {
    rr_js_vibrate(rumble.strength, rumble.seconds);
}

}  // namespace

void BrowserPage::Run(Game game) {
    g_game = std::move(game);
    g_game->input->SetRumbleListener(&Vibrate);
    // 0: on the browser's animation frames, which also stop while the tab is hidden.
    emscripten_set_main_loop(Tick, 0, 0);
}

void BrowserPage::KeepScreenOn(bool on) {
    rr_js_keep_screen_on(on ? 1 : 0);
}

}  // namespace rr::window

extern "C" {

/// The tab was hidden (1) or shown again (0): the app leaves or returns to the screen. The
/// browser runs no frame while a tab is hidden, so the pause (and its preference flush) happens
/// here, and the saves are copied at once.
EMSCRIPTEN_KEEPALIVE void rr_page_hidden(int hidden) {
    using namespace rr::window;
    if (!g_game) return;
    g_pause.hidden = hidden != 0;
    ApplyPause();
}

/// The browser took the page's GPU context (0) or gave it back (1). Taken, the game pauses at
/// once; given back, the next frame makes the renderer and its textures again and play goes on.
EMSCRIPTEN_KEEPALIVE void rr_page_gpu(int available) {
    using namespace rr::window;
    if (!g_game) return;
    if (available == 0) {
        g_pause.gpuLost = true;
        g_pause.renewDrawing = false;
        ApplyPause();
    } else if (g_pause.gpuLost) {
        g_pause.renewDrawing = true;
    }
}

/// The device's acceleration with gravity, m/s² along its portrait axes, from the page's
/// orientation events.
EMSCRIPTEN_KEEPALIVE void rr_page_tilt(float x, float y, float z) {
    using rr::window::g_game;
    if (!g_game || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
    g_game->input->Accelerometer(x, y, z);
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
