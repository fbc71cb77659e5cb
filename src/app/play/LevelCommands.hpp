#pragma once
// The play-script commands of the driving level: what the selected player vehicle meets on the
// road and how it is driven.
//
//   trigger TAG | trigger #id   the vehicle enters a trigger volume with that tag (a fresh
//                               object) or that object
//   collide TAG                 the vehicle hits a fresh object with that tag
//   speed KMH | speed free      pins the vehicle's speed value and motion at KMH, until freed
//   input throttle|brake|steer V
//   indicator off|left|right|all   the indicator state of the active player vehicle
//
// The selected vehicle is GamePlayScript.Player[MainScript._index] (or, in a scene without a
// level controller, the vehicle package's active player vehicle).

#include "app/play/PlayCommands.hpp"

namespace rr::play {

void AddLevelCommands(PlayCommands& commands);

}  // namespace rr::play
