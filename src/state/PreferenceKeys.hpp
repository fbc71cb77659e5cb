#pragma once
// The keys under which the game keeps what survives a restart. All values are 32-bit integers;
// an absent key reads as 0.

#include <string>
#include <string_view>

namespace rr::prefs {

inline constexpr std::string_view kTotalCash = "TotalCash";    ///< the player's cash
inline constexpr std::string_view kMusic = "music";            ///< 1: music off
inline constexpr std::string_view kSounds = "sounds";          ///< 1: sound effects off
inline constexpr std::string_view kMyControl = "MyControl";    ///< 1 buttons, 2 tilt, 0 steering wheel
inline constexpr std::string_view kPrivacy = "Privac";         ///< 1: privacy notice accepted
inline constexpr std::string_view kAdsRemoved = "AdsRemoved";  ///< 1: ads removed

/// "level" + N: 1 once level N (0-based) has been completed. Plain decimal: level0, level12.
std::string LevelKey(int level);
/// "Vehicle" + N: 1 once vehicle N (0-based) has been bought. Plain decimal: Vehicle3.
std::string VehicleKey(int vehicle);

}  // namespace rr::prefs
