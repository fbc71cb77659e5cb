#pragma once
// A level of the real game in play, started as the app starts a game: a fresh engine on `content`,
// the level and vehicle selected as the menu selects them, and the level scene loaded.

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/start/GameStart.hpp"
#include "state/Scenes.hpp"
#include "state/Selection.hpp"

namespace rr::test {

/// `levelno` 0-based, as the selection counts levels. Throws, saying why, when the game cannot start.
inline std::unique_ptr<Engine> StartLevelGame(const std::filesystem::path& content, int levelno = 0,
                                              int vehicle = 0) {
    EngineSettings settings;
    settings.contentDir = content;
    Result<std::unique_ptr<Engine>> started = StartGame(settings, nullptr, std::monostate{});
    if (!started) throw std::runtime_error(started.Error());
    Selection& chosen = Selection::Current();
    chosen.levelno = levelno;
    chosen._index = vehicle;
    if (const Status loaded = (*started)->LoadSceneNow(scenes::kGamePlayName); !loaded)
        throw std::runtime_error(loaded.Error());
    return started.Take();
}

}  // namespace rr::test
