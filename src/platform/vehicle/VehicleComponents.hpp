#pragma once
// Registration of the vehicle package: Rigidbody, BoxCollider, CircleCollider, CarController,
// IndicatorControls and the VehicleInput statics.

namespace rr {

/// Registers the vehicle package's component types and statics. Call at start-up, before any
/// scene loads; calling it again changes nothing.
void RegisterVehicleComponents();

}  // namespace rr
