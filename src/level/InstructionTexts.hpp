#pragma once
// Which of GamePlayScript's `Instructions` each rule shows: the rule checks, the level's own
// buttons and the autopilot (which reads the instruction panel as a player does) agree on these.

namespace rr {

inline constexpr int kRightIndicatorText = 0;  ///< "Indi", first prompt
inline constexpr int kLeftIndicatorText = 1;   ///< "Indi", second prompt
inline constexpr int kIndicatorOffText = 2;    ///< "IndiCheck" found the indicators off
inline constexpr int kDiversionText = 3;       ///< "Diversion"
inline constexpr int kSignalText = 4;          ///< "Trafficsignal" on arrival: stop
inline constexpr int kSignalClearsText = 5;    ///< the signal clears (also the brake button's release)
inline constexpr int kSpeedLimitText = 6;      ///< engine start in the speed-limit level
inline constexpr int kCrossingText = 7;        ///< "Pedestrain": stop
inline constexpr int kWarningText = 8;         ///< a hit "DL" obstacle

}  // namespace rr
