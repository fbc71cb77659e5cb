/*
 * Turns button operations into writes to one car's indicator field; the car is looked up again on
 * each call, so a change of active player counts from the next press.
 */
#include "platform/vehicle/IndicatorControls.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/vehicle/CarController.hpp"

namespace rr {

CarController* IndicatorControls::Target() const {
    if (vehicle.IsSet()) return vehicle.Get();  // a named car that is gone is no car at all
    return VehicleInput::ActivePlayer();
}

IndicatorState IndicatorControls::State() const {
    const CarController* car = Target();
    return car ? car->indicator : IndicatorState::Off;
}

void IndicatorControls::Set(IndicatorState state) {
    CarController* car = Target();
    if (!car) {
        Log::Error("IndicatorControls on " + GetGameObject().Name() + ": no vehicle to signal with");
        return;
    }
    car->indicator = state;
}

void IndicatorControls::Toggle(IndicatorState state) {
    // With Left on, ToggleLeft gives Off, while ToggleRight goes straight to Right. Without a car
    // State reads Off, so a side's request still reaches Set, which logs the error.
    Set(State() == state ? IndicatorState::Off : state);
}

void IndicatorControls::Describe(TypeBuilder<IndicatorControls>& t) {
    t.Field("vehicle", &IndicatorControls::vehicle);
    t.Op("Left", &IndicatorControls::Left);
    t.Op("Right", &IndicatorControls::Right);
    t.Op("Hazard", &IndicatorControls::Hazard);
    t.Op("Off", &IndicatorControls::Off);
    t.Op("ToggleLeft", &IndicatorControls::ToggleLeft);
    t.Op("ToggleRight", &IndicatorControls::ToggleRight);
    t.Op("ToggleHazard", &IndicatorControls::ToggleHazard);
}

}  // namespace rr
