#pragma once
// What the menu hands to the level across scene loads: vehicle, level, side and control scheme.
// Process-wide, never saved, 0 at every start of the app. The menu publishes them as its statics,
// under the names below.

namespace rr {

struct Selection {
    static inline int _index = 0;   ///< the selected vehicle (menu `Vehicle`, level `Player`)
    static inline int levelno = 0;  ///< the selected level, 0-based; shown as levelno + 1
    static inline int CSides = 0;   ///< 0 left side, 1 right side
    static inline int Control = 0;  ///< 0 touch buttons, 1 tilt, 2 steering wheel

    /// Back to the values of a fresh start.
    static void Reset() { _index = levelno = CSides = Control = 0; }
};

}  // namespace rr
