/*
 * Ties the type names of the driving level's components, as text, to their C++ classes in one
 * shared registry.
 */
#include "level/LevelComponents.hpp"

#include "level/DrivingHelp.hpp"
#include "level/DrivingHud.hpp"
#include "level/EnableEvents.hpp"
#include "level/GamePlayScript.hpp"
#include "level/Player.hpp"
#include "level/ReportPanel.hpp"
#include "level/RouteGuide.hpp"
#include "level/ShapeMark.hpp"
#include "level/TextScale.hpp"
#include "level/Timer.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"

namespace rr {

void RegisterLevelComponents() {
    // Bound by reference, so the names land in the shared registry and not in a local copy.
    auto& registry = ComponentRegistry::Instance();
    // The string is independent of the class: renaming the class leaves the registered name
    // unchanged.
    registry.Register<GamePlayScript>("GamePlayScript");
    registry.Register<Player>("Player");
    registry.Register<Timer>("Timer");
    registry.Register<EnableEvents>("EnableEvents");
    registry.Register<DrivingHud>("DrivingHud");
    registry.Register<DrivingHelp>("DrivingHelp");
    registry.Register<ReportPanel>("ReportPanel");
    registry.Register<RouteGuide>("RouteGuide");
    registry.Register<TextScale>("TextScale");
    registry.Register<ShapeMark>("ShapeMark");
}

}  // namespace rr
