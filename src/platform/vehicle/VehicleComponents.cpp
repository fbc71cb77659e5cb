/*
 * Enters the package's component types in the shared registry under their text names, then has
 * VehicleInput add its statics to the same registry.
 */
#include "platform/vehicle/VehicleComponents.hpp"

#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/vehicle/BoxCollider.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CircleCollider.hpp"
#include "platform/vehicle/IndicatorControls.hpp"
#include "platform/vehicle/Rigidbody.hpp"
#include "platform/vehicle/SignalLamps.hpp"
#include "platform/vehicle/VehicleInput.hpp"

namespace rr {

void RegisterVehicleComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<CircleCollider>("CircleCollider");
    registry.Register<CarController>("CarController");
    registry.Register<IndicatorControls>("IndicatorControls");
    registry.Register<SignalLamps>("SignalLamps");
    // VehicleInput is not a component: it publishes named read and write functions, so it
    // registers itself instead of going through Register.
    VehicleInput::RegisterStatics();
}

}  // namespace rr
