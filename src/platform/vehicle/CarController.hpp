#pragma once
// A top-down car on its object's Rigidbody: drive force, brakes, tyre grip and steering that
// narrows with speed. The object's +y axis is the car's forward (rotation 0 faces +y; rotation
// grows counter-clockwise); steering right turns it clockwise.
//
// Inputs are held until changed and applied at every physics step, not per frame. A controller
// that is not active and enabled ignores input and applies nothing: the body rolls on under its
// drag. Handling presets are content: every setting below is a field of the scene file.

#include "platform/engine/core/ComponentType.hpp"
#include "platform/vehicle/VehicleInput.hpp"

class b2Body;

namespace rr {

class CarController : public Component {
public:
    // --- handling (scene fields) -----------------------------------------------------------
    float maxDriveForce = 8000.0f;    ///< N at full throttle, forwards
    float maxSpeed = 60.0f;           ///< km/h; the drive pushes no further
    float maxReverseForce = 4000.0f;  ///< N at full reverse throttle
    float maxReverseSpeed = 15.0f;    ///< km/h, backwards
    /// N at full brake. Brakes stop the car; held on at a standstill for reverseDelay they back
    /// it up at reverseSpeed, and letting go of them then stops it.
    float brakeForce = 12000.0f;
    float reverseDelay = 0.5f;  ///< s of the brake held at a standstill before the car backs up
    float reverseSpeed = 6.0f;  ///< km/h; backing up on the brake goes no faster (nor past maxReverseSpeed)
    /// m/s² the car sheds with neither pedal pressed (engine braking and rolling), on top of the
    /// rigid body's drag, which the level sets for its rules; 0 rolls on under the drag alone.
    float coastDeceleration = 0.0f;
    /// 0..1: the share of the car's sideways slide (and of any spin it should not have) that the
    /// tyres take away at each physics step. 1 runs on rails, 0 slides as on ice and cannot turn.
    float lateralGrip = 0.9f;
    float steerDegrees = 35.0f;           ///< front-wheel angle at full lock when slow
    float steerDegreesAtMaxSpeed = 8.0f;  ///< the same at maxSpeed; linear in between
    float wheelbase = 2.6f;               ///< m; the turning radius is wheelbase / tan(wheel angle)

    /// Claims the active player vehicle (VehicleInput) when its object first comes active, engine
    /// off (controller disabled) or not, so that the indicators work before the engine starts;
    /// and again whenever this controller is enabled.
    bool isPlayer = false;
    /// This car's indicator lights; VehicleInput and IndicatorControls set the player's.
    IndicatorState indicator = IndicatorState::Off;

    // --- inputs ----------------------------------------------------------------------------
    /// -1 (full reverse) .. 1 (full forward drive). Ignored while the controller is not live.
    void SetThrottle(float value);
    /// 0 .. 1 of brakeForce. Ignored while the controller is not live.
    void SetBrake(float value);
    /// -1 (full left) .. 1 (full right). Ignored while the controller is not live.
    void SetSteer(float value);
    float Throttle() const { return m_throttle; }
    float Brake() const { return m_brake; }
    float Steer() const { return m_steer; }
    /// Whether the held brake is backing the car up (see brakeForce).
    bool Reversing() const { return m_reverse == BrakeReverse::Backing; }
    /// km/h: slower than this the car stands still, for the brake's reverse.
    static constexpr float kStandstillKmh = 0.5f;

    // --- speed -----------------------------------------------------------------------------
    /// km/h, never negative: the body's speed, or the pinned value while pinned.
    float Speed() const;
    /// Gives the car `kmh` along its heading now (0 also stops its spin). While pinned, this
    /// becomes the pinned value. Without a body yet, applies as soon as there is one.
    void SetSpeed(float kmh);
    /// Holds the speed value and the car's motion along its heading at `kmh` (negative: backwards)
    /// at every step, whatever the drag, inputs or enabled flag, until FreeSpeed. Steering still turns it.
    void PinSpeed(float kmh);
    void FreeSpeed();
    bool IsSpeedPinned() const { return m_pinned; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~CarController() override;

    /// Fields: the handling settings, `isPlayer`, `indicator`, `speed`, `throttle`, `brake`, `reversing`
    /// (read only), `steer`. Operations: SetThrottle, SetBrake, SetSteer (float), PinSpeed (float),
    /// FreeSpeed.
    static void Describe(TypeBuilder<CarController>& t);

private:
    friend class PhysicsWorld;

    /// Before each step of `seconds`: the pinned motion, or the inputs as forces.
    void BeforeStep(float seconds);
    /// After each step: a pinned car's velocity is exactly its pinned value again.
    void AfterStep();
    /// Our body when it is dynamic and enabled.
    b2Body* DrivenBody() const;
    void ApplySteering(b2Body& body, float forwardSpeed, float grip, float seconds) const;
    /// Reports and repairs settings that cannot work (negative forces, grip outside 0..1).
    void CheckSettings();
    bool AcceptsInput(const char* what, float value) const;
    /// The brake's share of the step: the force along the heading (N) from the brake pedal,
    /// which stops the car, backs it up once held at a standstill, and stops it again on release.
    /// `speed`: the body's speed in m/s, `forwardSpeed` its part along the heading.
    float BrakeDrive(float forwardSpeed, float speed, float mass, float seconds);

    float m_throttle = 0.0f;
    float m_brake = 0.0f;
    float m_steer = 0.0f;
    /// Where the brake pedal is in its reverse: Still counts the time held at a standstill.
    enum class BrakeReverse { Still, Backing, Stopping };
    BrakeReverse m_reverse = BrakeReverse::Still;
    float m_heldStill = 0.0f;  // s of the brake held at a standstill
    bool m_pinned = false;
    float m_pinnedKmh = 0.0f;
    bool m_hasPendingSpeed = false;  // a speed set before the body existed
    float m_pendingSpeedKmh = 0.0f;
    bool m_registered = false;  // in the physics world's controller list
};

}  // namespace rr
