#pragma once
// The game's scenes, by their build index in content/build.json. The splash scene is where the
// app starts and loads the menu by index; the menu loads the level scene by its name; the level
// reloads itself by its own index and returns to the menu by index.

#include <string_view>

namespace rr::scenes {

inline constexpr int kSplash = 0;    ///< the splash scene with the privacy notice
inline constexpr int kMainMenu = 1;  ///< the main menu and the garage
inline constexpr int kGamePlay = 2;  ///< the driving level
/// The level scene's name in the build list.
inline constexpr std::string_view kGamePlayName = "GamePlay";

}  // namespace rr::scenes
