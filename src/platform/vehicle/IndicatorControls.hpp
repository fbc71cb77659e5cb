#pragma once
// The indicator buttons of the driving screen: operations that set a car's indicator lights,
// called by buttons and event lists. They work the active player vehicle unless `vehicle` names one.

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/vehicle/VehicleInput.hpp"

namespace rr {

class CarController;

class IndicatorControls : public Component {
public:
    /// The car these controls work; unset: the active player vehicle.
    Ref<CarController> vehicle;

    void Left() { Set(IndicatorState::Left); }
    void Right() { Set(IndicatorState::Right); }
    void Hazard() { Set(IndicatorState::All); }
    void Off() { Set(IndicatorState::Off); }
    /// A press of a side's button: that side on, or off when it is already on.
    void ToggleLeft() { Toggle(IndicatorState::Left); }
    void ToggleRight() { Toggle(IndicatorState::Right); }
    void ToggleHazard() { Toggle(IndicatorState::All); }

    /// The state of the car these controls work; Off without one.
    IndicatorState State() const;

    /// Field: `vehicle`. Operations: Left, Right, Hazard, Off, ToggleLeft, ToggleRight, ToggleHazard.
    static void Describe(TypeBuilder<IndicatorControls>& t);

private:
    CarController* Target() const;
    void Set(IndicatorState state);
    void Toggle(IndicatorState state);
};

}  // namespace rr
