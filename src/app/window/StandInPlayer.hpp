#pragma once
// Someone who plays in the window in the player's place (the autopilot's demo) until the player
// takes over. The window asks it to act before every frame, after the frame's events; the
// player's first key, click, touch or gamepad button hands the game back: that event does only
// that (it presses nothing in the game), the stand-in lets go of everything it holds
// (HandOver) and is gone, and from the next event on the player's hands drive.

#include <functional>
#include <memory>

union SDL_Event;

namespace rr {
class Engine;
}

namespace rr::window {

class StandInPlayer {
public:
    virtual ~StandInPlayer() = default;
    /// Looks at the game and works its controls; before every frame.
    virtual void Act() = 0;
    /// The player has taken over: everything this holds lets go. The last call it gets.
    virtual void HandOver() = 0;
};

/// Makes the stand-in for the engine the window runs (which it must not outlive).
using StandInFactory = std::function<std::unique_ptr<StandInPlayer>(Engine& engine)>;

/// Whether `event` (an SDL_Event) is a player taking over: a key or gamepad button pressed, a
/// mouse button or a finger down.
bool IsTakeOver(const SDL_Event& event);

}  // namespace rr::window
