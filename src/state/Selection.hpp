#pragma once
// What the menu hands to the level across scene loads: vehicle, level, side and control scheme.
// Never saved, and 0 at every start of the app: it belongs to the running engine, so a new game
// (a new window, a play script, the monkey's next start) begins with a fresh one. The menu
// publishes its fields as its statics, under the names below.

#include "platform/engine/core/EngineServices.hpp"

namespace rr {

struct Selection final : EngineService {
    int _index = 0;   ///< the selected vehicle (menu `Vehicle`, level `Player`)
    int levelno = 0;  ///< the selected level, 0-based; shown as levelno + 1
    int CSides = 0;   ///< 0 left side, 1 right side
    int Control = 0;  ///< 0 touch buttons, 1 tilt, 2 steering wheel

    /// The running engine's selection: game code always runs inside one (Engine::Current checks).
    static Selection& Current();
};

}  // namespace rr
