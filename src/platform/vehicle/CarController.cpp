/*
 * Turns throttle, brake and steer inputs into forces and impulses on the car's Box2D body. The
 * setters store clamped values; BeforeStep reads them and applies grip, drive, braking or
 * coasting, and steering, while AfterStep restores a pinned speed once the step has run. Pinning
 * bypasses the pedals and sets the velocity directly. A speed set while there is no body to drive
 * waits in a pending field until BeforeStep finds one. BrakeDrive keeps state across steps, so
 * that holding the brake at a standstill turns into reversing. Speeds are km/h at the interface
 * and m/s inside the step.
 */
#include "platform/vehicle/CarController.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/vehicle/PhysicsWorld.hpp"
#include "platform/vehicle/Rigidbody.hpp"

namespace rr {
namespace {

constexpr float kKmhPerMetrePerSecond = 3.6f;
// The largest finite float rather than infinity, so Bounded also brings an infinite setting down
// to a finite one.
constexpr float kUnbounded = std::numeric_limits<float>::max();
constexpr float kMaxWheelDegrees = 80.0f;  // tan() runs away towards 90
constexpr float kMinWheelbase = 0.1f;

// Axes in the body's own frame: the car's heading is its local +y. GetWorldVector turns them into
// world directions.
const b2Vec2 kForward{0.0f, 1.0f};
const b2Vec2 kRight{1.0f, 0.0f};

// `v` in [lo, hi]; NaN gives lo.
float Bounded(float v, float lo, float hi) {
    return v >= lo ? (v <= hi ? v : hi) : lo;
}

std::string Number(float v) {
    return rr::Describe(FieldCodec<float>::ToValue(v));
}

}  // namespace

// --- inputs ---------------------------------------------------------------------------------

bool CarController::AcceptsInput(const char* what, float value) const {
    if (!IsActiveAndEnabled()) return false;  // a parked or finished car does not listen
    if (std::isfinite(value)) return true;
    Log::Error("CarController on " + GetGameObject().Name() + ": " + what + " " + Number(value) +
               " is not a number");
    return false;
}

void CarController::SetThrottle(float value) {
    if (AcceptsInput("throttle", value)) m_throttle = std::clamp(value, -1.0f, 1.0f);
}

void CarController::SetBrake(float value) {
    if (AcceptsInput("brake", value)) m_brake = std::clamp(value, 0.0f, 1.0f);
}

void CarController::SetSteer(float value) {
    if (AcceptsInput("steer", value)) m_steer = std::clamp(value, -1.0f, 1.0f);
}

// --- speed ----------------------------------------------------------------------------------

b2Body* CarController::DrivenBody() const {
    // Null also stands for a body that is disabled or not dynamic, so callers treat those cases
    // like having no body: Speed gives 0 and SetSpeed stores a pending value.
    b2Body* body = PhysicsWorld::Instance().FindBody(GetGameObject());
    return body && body->IsEnabled() && body->GetType() == b2_dynamicBody ? body : nullptr;
}

float CarController::Speed() const {
    // Pinned comes before pending, and pending before the body. The result is a magnitude, so a
    // car backing at -20 reads 20, and a sideways slide counts towards the body's speed.
    if (m_pinned) return std::abs(m_pinnedKmh);
    if (m_hasPendingSpeed) return std::abs(m_pendingSpeedKmh);
    const b2Body* body = DrivenBody();
    return body ? body->GetLinearVelocity().Length() * kKmhPerMetrePerSecond : 0.0f;
}

void CarController::SetSpeed(float kmh) {
    if (!std::isfinite(kmh)) {
        Log::Error("CarController on " + GetGameObject().Name() + ": speed " + Number(kmh) +
                   " is not a number");
        return;
    }
    // BeforeStep and AfterStep write the pinned speed to the body, so without this a new speed
    // would be overwritten at the next step.
    if (m_pinned) m_pinnedKmh = kmh;
    b2Body* body = DrivenBody();
    if (!body) {
        m_hasPendingSpeed = true;
        m_pendingSpeedKmh = kmh;
        return;
    }
    m_hasPendingSpeed = false;
    // Replaces the whole velocity, so any sideways slide is gone: 36 km/h becomes 10 m/s along the
    // heading, and a negative value points backwards. The spin is kept unless the speed is zero.
    body->SetLinearVelocity((kmh / kKmhPerMetrePerSecond) * body->GetWorldVector(kForward));
    if (kmh == 0.0f) body->SetAngularVelocity(0.0f);
}

void CarController::PinSpeed(float kmh) {
    if (!std::isfinite(kmh)) {
        Log::Error("CarController on " + GetGameObject().Name() + ": pinned speed " + Number(kmh) +
                   " is not a number");
        return;
    }
    m_pinned = true;
    m_pinnedKmh = kmh;
    // A leftover pending speed would reach SetSpeed in the next BeforeStep and replace the value
    // pinned here.
    m_hasPendingSpeed = false;
    AfterStep();  // readers of the body see the pinned motion at once
}

void CarController::FreeSpeed() {
    // The body keeps the velocity it last had; from the next step on, the pedals act on it again.
    m_pinned = false;
}

// --- lifecycle ------------------------------------------------------------------------------

void CarController::Awake() {
    if (isPlayer) VehicleInput::SetActivePlayer(this);
}

void CarController::OnEnable() {
    CheckSettings();
    if (!GetGameObject().GetComponent<Rigidbody>())
        Log::Error("CarController on " + GetGameObject().Name() +
                   ": needs a Rigidbody on the same object to drive");
    PhysicsWorld::Instance().AddController(*this);
    m_registered = true;
    if (isPlayer) VehicleInput::SetActivePlayer(this);
}

// Does not unregister the controller; OnDestroy or the destructor does that. BeforeStep therefore
// checks for itself whether the car is active.
void CarController::OnDisable() {
    // Pedals and wheel let go. A pinned speed stays until it is freed.
    m_throttle = m_brake = m_steer = 0.0f;
    m_reverse = BrakeReverse::Still;
    m_heldStill = 0.0f;
}

void CarController::OnDestroy() {
    if (m_registered) PhysicsWorld::Instance().RemoveController(*this);
    m_registered = false;
}

// Covers destruction without a prior OnDestroy. OnDestroy clears m_registered, so the controller
// is not removed twice.
CarController::~CarController() {
    if (m_registered) PhysicsWorld::Instance().RemoveController(*this);
}

// Repairs settings in place when the component is enabled, with one error line for each bad field.
// A lateralGrip of 1.5 becomes 1, and a wheelbase of 0 becomes 0.1. A value written later is not
// seen here until the next enable, which is why the step bounds settings such as lateralGrip and
// wheelbase again where it uses them.
void CarController::CheckSettings() {
    const auto check = [this](float& value, const char* field, float lo, float hi) {
        // NaN fails both comparisons and so goes on to the repair, which gives the lower limit.
        if (value >= lo && value <= hi) return;
        const float repaired = Bounded(value, lo, hi);
        Log::Error("CarController on " + GetGameObject().Name() + ": " + field + " " + Number(value) +
                   (hi == kUnbounded ? " must be at least " + Number(lo)
                                     : " must be from " + Number(lo) + " to " + Number(hi)) +
                   "; using " + Number(repaired));
        value = repaired;
    };
    check(maxDriveForce, "maxDriveForce", 0.0f, kUnbounded);
    check(maxSpeed, "maxSpeed", 0.0f, kUnbounded);
    check(maxReverseForce, "maxReverseForce", 0.0f, kUnbounded);
    check(maxReverseSpeed, "maxReverseSpeed", 0.0f, kUnbounded);
    check(brakeForce, "brakeForce", 0.0f, kUnbounded);
    check(coastDeceleration, "coastDeceleration", 0.0f, kUnbounded);
    check(reverseDelay, "reverseDelay", 0.0f, kUnbounded);
    check(reverseSpeed, "reverseSpeed", 0.0f, kUnbounded);
    check(lateralGrip, "lateralGrip", 0.0f, 1.0f);
    check(steerDegrees, "steerDegrees", 0.0f, kMaxWheelDegrees);
    check(steerDegreesAtMaxSpeed, "steerDegreesAtMaxSpeed", 0.0f, kMaxWheelDegrees);
    check(wheelbase, "wheelbase", kMinWheelbase, kUnbounded);
}

// --- the physics step -----------------------------------------------------------------------

void CarController::BeforeStep(float seconds) {
    b2Body* body = DrivenBody();
    if (!body) return;
    // Runs before the velocity is read, so this step already works with the new speed. The body is
    // known to exist, so SetSpeed clears the pending flag.
    if (m_hasPendingSpeed) SetSpeed(m_pendingSpeedKmh);

    const bool live = IsActiveAndEnabled();
    const float grip = Bounded(lateralGrip, 0.0f, 1.0f);
    const b2Vec2 forward = body->GetWorldVector(kForward);
    if (m_pinned) {
        const float pinned = m_pinnedKmh / kKmhPerMetrePerSecond;
        // Steers by the pinned speed, not the measured one, so a collision that slowed the body
        // does not change the turn.
        if (live) ApplySteering(*body, pinned, grip, seconds);
        // The step damps the velocity once, by 1 / (1 + h * drag); start it that much faster so
        // the car covers exactly the pinned distance.
        const float undamped = pinned * (1.0f + seconds * body->GetLinearDamping());
        // With 10 m/s pinned, a damping of 0.5 and a step of 0.02 s, the velocity starts at 10.1
        // and the step divides it by 1.01, back to 10. The return that follows skips the pedals,
        // grip and coasting.
        body->SetLinearVelocity(undamped * forward);
        return;
    }
    // A disabled car gets no forces from here, not even grip or coasting; its body moves on with
    // the velocity it has.
    if (!live) return;

    const b2Vec2 right = body->GetWorldVector(kRight);
    const b2Vec2 velocity = body->GetLinearVelocity();
    const float forwardSpeed = b2Dot(velocity, forward);
    const float sideways = b2Dot(velocity, right);
    const float mass = body->GetMass();

    // Tyres: take the grip's share of the sideways slide away.
    body->ApplyLinearImpulseToCenter((-mass * sideways * grip) * right, true);

    // Drive, up to the speed limit of its direction: never more force than reaches that limit
    // within this step.
    float drive = 0.0f;
    if (m_throttle > 0.0f) {
        // Speed left before the limit, in m/s. At 19.9 of 20 m/s, with a mass of 1000 kg and a
        // step of 0.02 s, the force is capped at 1000 * 0.1 / 0.02 = 5000 N. Over the limit the
        // room is negative and the drive stays 0.
        const float room = Bounded(maxSpeed, 0.0f, kUnbounded) / kKmhPerMetrePerSecond - forwardSpeed;
        if (room > 0.0f)
            drive = std::min(m_throttle * Bounded(maxDriveForce, 0.0f, kUnbounded), mass * room / seconds);
    } else if (m_throttle < 0.0f) {
        // forwardSpeed is negative when backing, so adding it gives the room left: a limit of 5
        // m/s at -4 leaves 1. For a car still rolling forwards the room is larger than the limit,
        // and the rearward force slows it first.
        const float room = Bounded(maxReverseSpeed, 0.0f, kUnbounded) / kKmhPerMetrePerSecond + forwardSpeed;
        if (room > 0.0f)
            drive =
                -std::min(-m_throttle * Bounded(maxReverseForce, 0.0f, kUnbounded), mass * room / seconds);
    }
    // Has to be called once for each step, even with the pedal up, because it also advances the
    // standstill timer and the reversing state.
    float brake = BrakeDrive(forwardSpeed, velocity.Length(), mass, seconds);
    if (m_throttle == 0.0f && brake == 0.0f && forwardSpeed != 0.0f) {
        // Off the pedals: the engine and the tyres slow the car, never past standing still.
        const float most = mass * std::abs(forwardSpeed) / seconds;
        // Scaled by mass, so the setting is a deceleration and heavy and light cars coast alike.
        const float coast = mass * Bounded(coastDeceleration, 0.0f, kUnbounded);
        brake = -std::copysign(std::min(coast, most), forwardSpeed);
    }
    body->ApplyForceToCenter((drive + brake) * forward, true);

    ApplySteering(*body, forwardSpeed, grip, seconds);
}

// Returns a signed force along the heading and moves m_reverse on. Still means ordinary braking;
// after the brake has been held at a standstill for reverseDelay it becomes Backing, where the
// pedal drives the car rearwards. Letting go leads to Stopping, which brakes the car to rest and
// ends in Still again.
float CarController::BrakeDrive(float forwardSpeed, float speed, float mass, float seconds) {
    // Against the motion along the heading, never past standing still.
    const auto stopping = [&](float share) {
        if (share <= 0.0f || forwardSpeed == 0.0f) return 0.0f;
        const float most = mass * std::abs(forwardSpeed) / seconds;
        return -std::copysign(std::min(share * Bounded(brakeForce, 0.0f, kUnbounded), most), forwardSpeed);
    };
    // Uses the full speed, not just the part along the heading, so a car sliding sideways does not
    // count as standing.
    const bool standing = speed < kStandstillKmh / kKmhPerMetrePerSecond;

    if (m_brake <= 0.0f || m_throttle != 0.0f) {
        // The pedal let go (or the driver on the throttle): a car backing up stops.
        m_heldStill = 0.0f;
        if (m_reverse == BrakeReverse::Backing) m_reverse = BrakeReverse::Stopping;
        if (m_reverse == BrakeReverse::Stopping) {
            // Full brake force although the pedal is up. Touching the throttle ends this at once,
            // as the driver has taken over.
            if (m_throttle == 0.0f && forwardSpeed != 0.0f) return stopping(1.0f);
            m_reverse = BrakeReverse::Still;
        }
        return stopping(m_brake);
    }
    // Pressing the brake again while the car is stopping starts as ordinary braking. The timer was
    // cleared when the pedal was let go, so the whole delay has to pass again before it backs up.
    if (m_reverse == BrakeReverse::Stopping) m_reverse = BrakeReverse::Still;
    if (m_reverse == BrakeReverse::Still) {
        // One step in motion restarts the count. With a delay of 0.5 s and steps of 0.02 s, the
        // car has to stand for about 25 steps in a row.
        m_heldStill = standing ? m_heldStill + seconds : 0.0f;
        if (m_heldStill < reverseDelay) return stopping(m_brake);
        m_reverse = BrakeReverse::Backing;
    }
    // Backing on the brake pedal obeys the lower of its own limit and the general reverse limit.
    const float top =
        std::min(Bounded(reverseSpeed, 0.0f, kUnbounded), Bounded(maxReverseSpeed, 0.0f, kUnbounded));
    const float room = top / kKmhPerMetrePerSecond + forwardSpeed;
    // The 0 makes BeforeStep apply coasting instead, which slows a car that is backing faster than
    // the limit.
    if (room <= 0.0f) return 0.0f;
    return -std::min(m_brake * Bounded(maxReverseForce, 0.0f, kUnbounded), mass * room / seconds);
}

void CarController::ApplySteering(b2Body& body, float forwardSpeed, float grip, float seconds) const {
    // A bicycle model: the front wheels at `wheel` degrees make the car yaw at v tan(wheel) / L.
    // The lock narrows linearly from steerDegrees when slow to steerDegreesAtMaxSpeed at maxSpeed.
    const float topSpeed = std::max(maxSpeed / kKmhPerMetrePerSecond, 0.1f);
    // topSpeed has a floor of 0.1 m/s, so a maxSpeed of 0 does not divide by zero. Backing narrows
    // the lock just as driving forwards does.
    const float share = std::min(std::abs(forwardSpeed) / topSpeed, 1.0f);
    const float slow = Bounded(steerDegrees, 0.0f, kMaxWheelDegrees);
    const float fast = Bounded(steerDegreesAtMaxSpeed, 0.0f, kMaxWheelDegrees);
    // With steerDegrees 30, steerDegreesAtMaxSpeed 10 and half the top speed, full steer gives 30
    // + (10 - 30) * 0.5 = 20 degrees.
    const float wheel = m_steer * (slow + (fast - slow) * share);
    // Steering right (positive) turns clockwise, which is a negative angle.
    const float yawRate =
        -forwardSpeed * std::tan(wheel * kDegToRad) / Bounded(wheelbase, kMinWheelbase, kUnbounded);
    // Aimed past the target by the spin the step's angular damping will take away.
    const float target = yawRate * (1.0f + seconds * body.GetAngularDamping());
    // Inertia times the wanted change in spin is the impulse that makes it. A grip of 1 closes the
    // whole gap and 0.5 half of it. At a standstill the target is 0, so grip then takes away
    // leftover spin.
    body.ApplyAngularImpulse(body.GetInertia() * (target - body.GetAngularVelocity()) * grip, true);
}

// The step's contacts and damping may have changed the velocity, so the pinned one is written
// back. The spin is left as the step made it.
void CarController::AfterStep() {
    if (!m_pinned) return;
    b2Body* body = DrivenBody();
    if (!body) return;
    body->SetLinearVelocity((m_pinnedKmh / kKmhPerMetrePerSecond) * body->GetWorldVector(kForward));
}

// --- registration ---------------------------------------------------------------------------

void CarController::Describe(TypeBuilder<CarController>& t) {
    // Goes through SetSpeed, so a speed given before the body exists is kept as pending rather
    // than lost.
    t.Property<float>(
        "speed", [](const CarController& c) { return c.Speed(); },
        [](CarController& c, float v) { c.SetSpeed(v); });
    // Plain fields are written without a check here; CheckSettings looks at the numeric ones when
    // the component is enabled.
    t.Field("maxDriveForce", &CarController::maxDriveForce);
    t.Field("maxSpeed", &CarController::maxSpeed);
    t.Field("maxReverseForce", &CarController::maxReverseForce);
    t.Field("maxReverseSpeed", &CarController::maxReverseSpeed);
    t.Field("brakeForce", &CarController::brakeForce);
    t.Field("coastDeceleration", &CarController::coastDeceleration);
    t.Field("reverseDelay", &CarController::reverseDelay);
    t.Field("reverseSpeed", &CarController::reverseSpeed);
    t.ReadOnly<bool>("reversing", [](const CarController& c) { return c.Reversing(); });
    t.Field("lateralGrip", &CarController::lateralGrip);
    t.Field("steerDegrees", &CarController::steerDegrees);
    t.Field("steerDegreesAtMaxSpeed", &CarController::steerDegreesAtMaxSpeed);
    t.Field("wheelbase", &CarController::wheelbase);
    t.Field("isPlayer", &CarController::isPlayer);
    t.Field("indicator", &CarController::indicator);
    // The pedals and the wheel go through their setters, so values are clamped, and they are
    // ignored while the car is not active and enabled.
    t.Property<float>(
        "throttle", [](const CarController& c) { return c.Throttle(); },
        [](CarController& c, float v) { c.SetThrottle(v); });
    t.Property<float>(
        "brake", [](const CarController& c) { return c.Brake(); },
        [](CarController& c, float v) { c.SetBrake(v); });
    t.Property<float>(
        "steer", [](const CarController& c) { return c.Steer(); },
        [](CarController& c, float v) { c.SetSteer(v); });
    t.Op("SetThrottle", &CarController::SetThrottle);
    t.Op("SetBrake", &CarController::SetBrake);
    t.Op("SetSteer", &CarController::SetSteer);
    t.Op("PinSpeed", &CarController::PinSpeed);
    t.Op("FreeSpeed", &CarController::FreeSpeed);
}

}  // namespace rr
