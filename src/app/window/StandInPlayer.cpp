/*
 * Tells a fresh press from everything else in an SDL event; releases, motion and key repeats fall
 * to the default or fail their case's test.
 */
#include "app/window/StandInPlayer.hpp"

#include <SDL.h>

namespace rr::window {

bool IsTakeOver(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            // A held key sends SDL_KEYDOWN again with repeat set, so only the first press counts.
            return event.key.repeat == 0;
        case SDL_MOUSEBUTTONDOWN:
            return event.button.which != SDL_TOUCH_MOUSEID;  // the finger's own event counts
        case SDL_FINGERDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
            return true;
        default:
            return false;
    }
}

}  // namespace rr::window
