#pragma once
// The play-script commands of the keyboard and a gamepad, read through the same key and button
// map as the window's events (KeyMap.hpp), so a key presses what the window's key would:
//
//   key NAME down|up          a key, by its SDL name (Escape, Space, Return, Left, A, Q, F1)
//   pad BUTTON down|up        a button of the script's gamepad, by its SDL name (a, b, start,
//                             leftshoulder, dpleft, ...)
//   pad axis NAME VALUE       an axis of it: leftx, lefty, rightx, righty from -1 to 1,
//                             lefttrigger, righttrigger from 0 to 1
//   pad unplug                the gamepad is pulled out: whatever it held lets go
//
// A key already down going down again does nothing more (as a held key's repeats), nor does a
// key that is not down going up.

#include "app/play/PlayCommands.hpp"

namespace rr::play {

void AddInputCommands(PlayCommands& commands);

}  // namespace rr::play
