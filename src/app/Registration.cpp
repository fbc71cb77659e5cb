#include "app/Registration.hpp"

#include "app/demo/DemoTimeline.hpp"
#include "app/demo/LifecycleLogger.hpp"
#include "app/play/LevelCommands.hpp"
#include "app/play/PlayCommands.hpp"
#include "level/LevelComponents.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/EngineComponents.hpp"
#include "platform/vehicle/VehicleComponents.hpp"
#include "state/Selection.hpp"

namespace rr {

void RegisterEverything() {
    RegisterEngineComponents();
    RegisterVehicleComponents();
    Selection::Register();
    RegisterLevelComponents();
    auto& registry = ComponentRegistry::Instance();
    registry.Register<LifecycleLogger>("LifecycleLogger");
    registry.Register<DemoTimeline>("DemoTimeline");
    play::AddCoreCommands(play::PlayCommands::Instance());
    play::AddLevelCommands(play::PlayCommands::Instance());
}

}  // namespace rr
