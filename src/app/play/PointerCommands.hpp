#pragma once
// The play-script commands of the screen and the player's fingers, routed as the window routes
// them (PointerRouter), so a button that is covered, hidden or not interactable does not get them:
//
//   screen WxH                   the screen size the UI is laid out for (1920x1080 until set):
//                                taps are routed and the engine lays components out for it
//   tap X Y                      a finger goes down and lifts at pixel (X, Y), y down from the
//                                screen's top left
//   touch down|move|up ID X Y    finger ID (a whole number from 0) goes down, moves or lifts there
//
// Points lie on the screen (0 <= X < W, 0 <= Y < H). A finger that is down cannot go down again,
// one that is not down cannot move or lift, and a tap uses a finger of its own, so fingers held
// with `touch` stay down through it. `click PATH` still clicks without asking what is on top.

#include "app/play/PlayCommands.hpp"

namespace rr::play {

void AddPointerCommands(PlayCommands& commands);

}  // namespace rr::play
