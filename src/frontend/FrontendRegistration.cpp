/*
 * Binds the front end's component classes to the string names the shared component registry knows
 * them by, all in one call. Each name is separate from its class, so renaming a class leaves the
 * registered name as it was.
 */
#include "frontend/FrontendRegistration.hpp"

#include "frontend/LevelStars.hpp"
#include "frontend/LinkNotice.hpp"
#include "frontend/MainScript.hpp"
#include "frontend/PlayerSettings.hpp"
#include "frontend/SceneLoad.hpp"
#include "frontend/Splash.hpp"
#include "frontend/TextSizeSetting.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"

namespace rr {

void RegisterFrontendComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Splash>("Splash");
    registry.Register<SceneLoad>("SceneLoad");
    registry.Register<MainScript>("MainScript");
    registry.Register<LevelStars>("LevelStars");
    registry.Register<TextSizeSetting>("TextSizeSetting");
    registry.Register<PlayerSettings>("PlayerSettings");
    registry.Register<LinkNotice>("LinkNotice");
}

}  // namespace rr
