#include "platform/input/driving/DirectDriving.hpp"

#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/VehicleInput.hpp"

namespace rr {

bool DirectDriving::TiltScheme() {
    return VehicleInput::ControlType() == MobileControlType::Gyro;
}

void DirectDriving::Drive(const DriveRequest& request) {
    CarController* car = VehicleInput::ActivePlayer();
    if (!car || !car->IsActiveAndEnabled()) {
        m_driven.Reset();
        return;
    }
    float steer = request.hands;
    if (request.wheel)
        steer = *request.wheel;
    else if (request.hands == 0.0f && TiltScheme())
        steer = request.tilt;

    // A car that has just started hears only what is held; after that, only changes, so the
    // scene's buttons, which write the same inputs, are not undone every frame.
    const bool fresh = m_driven.Get() != car;
    m_driven = car;
    const auto write = [&](float value, float& last, void (CarController::*set)(float)) {
        if (fresh ? value != 0.0f : value != last) (car->*set)(value);
        last = value;
    };
    write(steer, m_written.steer, &CarController::SetSteer);
    write(request.throttle, m_written.throttle, &CarController::SetThrottle);
    write(request.brake, m_written.brake, &CarController::SetBrake);
}

}  // namespace rr
