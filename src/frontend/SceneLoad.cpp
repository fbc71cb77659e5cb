#include "frontend/SceneLoad.hpp"

#include "platform/engine/SceneManager.hpp"

namespace rr {

void SceneLoad::Start() {
    SceneManager::LoadScene(kMainMenuScene);
}

}  // namespace rr
