/*
 * Requests the main menu from Start and keeps no state.
 */
#include "frontend/SceneLoad.hpp"

#include "platform/engine/core/SceneManager.hpp"
#include "state/Scenes.hpp"

namespace rr {

void SceneLoad::Start() {
    SceneManager::LoadScene(scenes::kMainMenu);
}

}  // namespace rr
