#pragma once
// How every run of the game begins: the window, the page, play scripts, autoplay, the demo, the
// monkey's starts and the level benchmark all start a game here.
//
// What a start resets lives in the engine it makes (the menu's selection, the consent form's hook,
// the vehicle input), so a new engine is a fresh start; the log capture, the one piece of
// process-wide state a run reads back, is cleared here.

#include <memory>
#include <string_view>
#include <variant>

#include "platform/engine/base/Result.hpp"
#include "platform/engine/core/Engine.hpp"
#include "state/Scenes.hpp"

namespace rr {

/// The scene a new game opens on: a build index, a scene's name, or none (std::monostate), for a
/// caller that loads it itself once it has set up what that scene reads.
using FirstScene = std::variant<std::monostate, int, std::string_view>;

/// A new game on `settings` and `host` (null: headless): the build list read and `first` loaded.
/// Fails, saying why, when the build list or the first scene cannot be read; no engine is left.
Result<std::unique_ptr<Engine>> StartGame(const EngineSettings& settings,
                                          std::unique_ptr<EngineHost> host = nullptr,
                                          FirstScene first = scenes::kSplash);

}  // namespace rr
