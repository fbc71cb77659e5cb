#pragma once
// Which player actions the keyboard's keys and the gamepad's buttons stand for, in every control
// scheme: the one table the window's keys and the play scripts' `key` and `pad` commands read.
//
//   keyboard                               gamepad
//   Left, A / Right, D   steer              left stick, d-pad left / right
//   Up, W                throttle           right trigger, d-pad up
//   Down, S, Space       brake              left trigger, d-pad down
//   Q / E                indicators         left / right shoulder
//   H                    hazard lights      Y
//   Return, keypad Enter engine             A
//   Escape, phone Back   back, else pause   B back, Start pause
//   P                    pause
//   F1                   shows the keys     Back (select)
//
// Key codes are SDL's (SDL_Keycode), buttons SDL's game-controller buttons.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/engine/ui/KeyShortcut.hpp"

namespace rr {

/// A set of actions, one bit per KeyAction.
using ActionSet = std::uint32_t;

constexpr ActionSet ActionBit(KeyAction action) {
    return ActionSet{1} << static_cast<unsigned>(action);
}
constexpr bool Has(ActionSet set, KeyAction action) {
    return (set & ActionBit(action)) != 0;
}

/// The actions of the key with SDL key code `keyCode`; none for a key the game does not use. A
/// key of several actions (Escape: back, else pause) takes the topmost element carrying any.
ActionSet KeyActions(std::int32_t keyCode);
/// The actions of game-controller button `button` (SDL_GameControllerButton).
ActionSet PadButtonActions(int button);

/// What F1 shows: one line per group of keys, "Arrows or WASD: steer, throttle and brake".
std::span<const std::string_view> KeyHelpLines();

}  // namespace rr
