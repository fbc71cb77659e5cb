/*
 * Fills the two shared tables the program looks things up in: component types in the
 * ComponentRegistry and script commands in play::PlayCommands. Most of the work is handed to one
 * registration function per package, with the engine's own packages first. The commands come last,
 * after all the component types.
 */
#include "app/Registration.hpp"

#include "ads/AdManagerRegistration.hpp"
#include "ads/AdsFacadeRegistration.hpp"
#include "analytics/AnalyticsRegistration.hpp"
#include "app/demo/DemoTimeline.hpp"
#include "app/demo/LifecycleLogger.hpp"
#include "app/play/AdCommands.hpp"
#include "app/play/AnalyticsCommands.hpp"
#include "app/play/InputCommands.hpp"
#include "app/play/LevelCommands.hpp"
#include "app/play/PictureCommands.hpp"
#include "app/play/PlayCommands.hpp"
#include "app/play/PointerCommands.hpp"
#include "frontend/FrontendRegistration.hpp"
#include "level/LevelComponents.hpp"
#include "platform/adsdk/AdSdkRegistration.hpp"
#include "platform/analyticssdk/AnalyticsSdkRegistration.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/engine/core/CoreComponents.hpp"
#include "platform/engine/sound/SoundComponents.hpp"
#include "platform/engine/ui/EngineUiComponents.hpp"
#include "platform/text/TextComponents.hpp"
#include "platform/vehicle/VehicleComponents.hpp"
#include "ui/UiRegistration.hpp"

namespace rr {

void RegisterEverything() {
    RegisterEngineUiComponents();
    RegisterSoundComponents();
    RegisterCoreComponents();
    RegisterVehicleComponents();
    RegisterTextComponents();
    RegisterLevelComponents();
    RegisterAdSdk();
    RegisterAnalyticsSdk();
    // Must stay below the engine calls at the top, since its header asks to be called after the
    // engine's registration.
    RegisterAnalyticsComponents();
    RegisterUiComponents();
    RegisterFrontendComponents();
    RegisterAdManagerComponents();
    RegisterAdsFacadeComponents();
    auto& registry = ComponentRegistry::Instance();
    // These two demo components are entered directly here, each under its class name, instead of
    // through a package function.
    registry.Register<LifecycleLogger>("LifecycleLogger");
    registry.Register<DemoTimeline>("DemoTimeline");
    // Each of these calls adds its own family of commands to the same PlayCommands instance, so a
    // new family needs its own line here.
    play::AddCoreCommands(play::PlayCommands::Instance());
    play::AddLevelCommands(play::PlayCommands::Instance());
    play::AddAnalyticsCommands(play::PlayCommands::Instance());
    play::AddAdCommands(play::PlayCommands::Instance());
    play::AddPointerCommands(play::PlayCommands::Instance());
    play::AddPictureCommands(play::PlayCommands::Instance());
    play::AddInputCommands(play::PlayCommands::Instance());
}

}  // namespace rr
