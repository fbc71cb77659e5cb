#include "app/window/BrowserPage.hpp"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cmath>
#include <optional>
#include <utility>

#include "platform/audio/MixerAudio.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/InputRouter.hpp"

// The page's script (web/page.js) keeps the saves folder in IndexedDB and tells the player what
// the browser refused; these reach it.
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

namespace rr::window {
namespace {

// The page runs one game; the browser's callbacks find it here.
std::optional<BrowserPage::Game> g_game;

void Tick() {
    if (!g_game) return;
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

}  // namespace

void BrowserPage::Run(Game game) {
    g_game = std::move(game);
    // 0: on the browser's animation frames, which also stop while the tab is hidden.
    emscripten_set_main_loop(Tick, 0, 0);
}

}  // namespace rr::window

extern "C" {

/// The tab was hidden (1) or shown again (0): the app leaves or returns to the screen. The
/// browser runs no frame while a tab is hidden, so the pause (and its preference flush) happens
/// here, and the saves are copied at once.
EMSCRIPTEN_KEEPALIVE void rr_page_hidden(int hidden) {
    using rr::window::g_game;
    if (!g_game) return;
    g_game->engine->SetApplicationPaused(hidden != 0);
    if (g_game->audio) g_game->audio->SetPaused(hidden != 0);
    rr_js_sync_saves();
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
