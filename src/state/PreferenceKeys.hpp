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

// The player's settings. Each names its own default, which an absent key reads as; the window
// app applies them once a frame.

/// Percent of the tilt's steering, kMinSensitivity..kMaxSensitivity.
inline constexpr std::string_view kSteeringSensitivity = "SteeringSensitivity";
inline constexpr int kDefaultSensitivity = 100;
inline constexpr int kMinSensitivity = 50;
inline constexpr int kMaxSensitivity = 150;
/// Percent of full volume, 0..kMaxLevel. The "music" and "sounds" switches still mute.
inline constexpr std::string_view kMusicLevel = "MusicLevel";
inline constexpr std::string_view kEffectsLevel = "EffectsLevel";
inline constexpr int kDefaultLevel = 100;
inline constexpr int kMaxLevel = 100;
/// 1: the window fills the screen. Default 0.
inline constexpr std::string_view kFullscreen = "Fullscreen";
/// Frames per second at most: 30 or 60; kUnlimitedFrames leaves the pace to the display's vsync.
inline constexpr std::string_view kFrameCap = "FrameCap";
inline constexpr int kDefaultFrameCap = 60;
inline constexpr int kUnlimitedFrames = 0;
/// 1: the player took a level for tilt steering, kept in kTiltLevel; 0 (default): the hold on
/// entering the tilt scheme is level.
inline constexpr std::string_view kTiltLevelSet = "TiltLevelSet";
/// The player's tilt level: the device's turn from upright, hundredths of a degree, -18000..18000.
inline constexpr std::string_view kTiltLevel = "TiltLevel";
/// 1 (default): a gamepad rumbles when the vehicle is hit; 0: it does not.
inline constexpr std::string_view kRumble = "Rumble";
inline constexpr int kDefaultRumble = 1;

/// 1: the level's HUD and panel texts are drawn larger (kLargeTextPercent); 0 (default): as made.
inline constexpr std::string_view kLargeText = "LargeText";
inline constexpr int kLargeTextPercent = 125;
/// 1 once the player has seen the first drive's help on the driving controls (and dismissed it).
inline constexpr std::string_view kDrivingHelpSeen = "DrivingHelpSeen";

/// "level" + N: 1 once level N (0-based) has been completed. Plain decimal: level0, level12.
std::string LevelKey(int level);
/// "Vehicle" + N: 1 once vehicle N (0-based) has been bought. Plain decimal: Vehicle3.
std::string VehicleKey(int vehicle);

}  // namespace rr::prefs
