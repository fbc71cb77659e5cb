#pragma once
// The game as a web page (the Emscripten build): the browser owns the loop and calls one frame of
// the game on each of its animation frames. The page's own events reach the game here too: the tab
// hidden or shown pauses and resumes it as a phone's background does, as does the GPU context
// taken away by the browser and given back (the renderer and its textures are made again then);
// the device's orientation is the tilt sensor. After every frame that changed a saved file (the
// preference store's flush, the consent file, the analytics store) the saves folder is copied to
// the browser's IndexedDB, so a reload or a closed tab loses nothing a frame wrote before it.
// The game's wishes for the device go to the page: the screen kept awake (the Screen Wake Lock)
// and a rumble felt as the phone's vibration.

#include <functional>

#include "platform/engine/base/Result.hpp"

namespace rr {
class InputRouter;
}  // namespace rr

namespace rr::window {

class AppLifecycle;

class BrowserPage {
public:
    /// What the page drives. The pointers stay valid until `close` has run.
    struct Game {
        /// One frame; false once the game is over (it quit).
        std::function<bool()> frame;
        /// Lets the game go: every store flushed and closed.
        std::function<void()> close;
        /// Makes the renderer and the game's drawing again after the GPU context was lost and
        /// given back; why not, if it cannot.
        std::function<Status()> renewRenderer;
        /// Pauses the game as the window's own leaving does.
        AppLifecycle* lifecycle = nullptr;
        InputRouter* input = nullptr;
    };

    /// Hands the game to the browser's loop and returns at once; the page keeps it from then on.
    /// Only in the web build.
    static void Run(Game game);

    /// The game wishes the screen to stay on (a level is being played) or lets it sleep; the page
    /// holds a wake lock while it is wished and the tab is shown. Only in the web build.
    static void KeepScreenOn(bool on);
};

}  // namespace rr::window
