#pragma once
// The play-script command that takes a picture of the game, headless:
//
//   screenshot FILE.png [WxH]    draws the current frame with the software renderer into FILE.png
//                                (relative to the current directory), WxH pixels (16 to 8192 a
//                                side), by default the script's screen size
//
// Sprites come from the content folder the script runs against. A file that cannot be written is
// a script error.

#include "app/play/PlayCommands.hpp"

namespace rr::play {

void AddPictureCommands(PlayCommands& commands);

}  // namespace rr::play
