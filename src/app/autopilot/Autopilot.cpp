/*
 * Plays one loaded level by reading its panels and working its controls, one step for each Act
 * call. Act first binds to the objects of the level, which also plans the route and looks up the
 * buttons, and then moves a state machine from the opening towards the complete or fail panel.
 * While driving, the route follower's guidance becomes throttle, brake, steering and indicator
 * presses. The other steps rely on the references that Bind fills, so nothing happens until it
 * succeeds, and nothing more once the game, car or vehicle is gone.
 */
#include "app/autopilot/Autopilot.hpp"

#include <algorithm>
#include <vector>

#include "level/InstructionTexts.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/VehicleInput.hpp"
#include "state/Selection.hpp"

namespace rr {
namespace {

// The car reports and limits its speed in km/h while the route and the speed keeping work in m/s,
// so values are divided by this on the way in: 45 km/h becomes 12.5 m/s.
constexpr float kKmhPerMetrePerSecond = 3.6f;

// Speed keeping, on the error in m/s.
constexpr float kThrottlePerError = 0.3f;
constexpr float kHoldThrottle = 0.05f;  // against the drag once at speed
// The brake is fully on from 4 m/s over the wanted speed, as 0.25 * 4 is 1.
constexpr float kBrakePerError = 0.25f;
// Inside this band neither pedal is used, which keeps the car from switching between throttle and
// brake around the wanted speed.
constexpr float kCoastBand = 0.5f;  // m/s over the wanted speed before braking
/// Under a speed limit: this close to it (km/h) the car brakes whatever the plan says.
constexpr float kLimitGuardKmh = 2.0f;

// Gives null for an index outside the array as well as for an empty slot, so callers need just one
// check.
template <class T>
T* Element(const std::vector<Ref<T>>& array, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= array.size()) return nullptr;
    return array[static_cast<std::size_t>(index)].Get();
}

// A panel that the level does not have counts as hidden.
bool Shown(const GamePlayScript& game, int panel) {
    const GameObject* object = Element(game.Panel, panel);
    return object && object->ActiveInHierarchy();
}

// Looks at direct children only and returns the first match.
GameObject* ChildNamed(const GameObject& parent, std::string_view name) {
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        if (GameObject* child = parent.Child(i); child && child->Name() == name) return child;
    return nullptr;
}

/// Visits `object` and everything below it until `visit` returns true.
template <class F>
bool VisitHierarchy(GameObject& object, F&& visit) {
    // The object itself comes before its children, so a search ends at the first match in
    // depth-first order.
    if (visit(object)) return true;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (GameObject* child = object.Child(i); child && VisitHierarchy(*child, visit)) return true;
    return false;
}

template <class F>
void VisitScene(const Scene& scene, F&& visit) {
    for (const auto& root : scene.Roots())
        if (VisitHierarchy(*root, visit)) return;
}

}  // namespace

Autopilot::Autopilot(AutopilotSettings settings) : m_settings(settings), m_route(settings.route) {}

// --- finding the level ------------------------------------------------------------------------

bool Autopilot::Bind() {
    // Act repeats this each frame until it returns true. Everything up to setting m_bound may
    // still be missing while the level sets itself up, so those checks fail quietly.
    GamePlayScript* game = GamePlayScript::Instance.Get();
    if (!game) return false;  // the set-up runs in the level's first frame
    GameObject* vehicle = Element(game->Player, Selection::Current()._index);
    if (!vehicle || !vehicle->ActiveInHierarchy()) return false;
    m_game = game;
    m_vehicle = vehicle;
    m_car = vehicle->GetComponent<CarController>();
    m_rules = vehicle->GetComponent<Player>();
    // Set before the checks below, so a level with missing pieces is reported once instead of
    // every frame. Without a CarController, Act then returns early each time.
    m_bound = true;

    const std::string where = "Autopilot, level " + std::to_string(Selection::Current().levelno + 1);
    if (!m_car) Log::Error(where + ": the selected vehicle " + vehicle->Name() + " has no CarController");
    if (GameObject* level = Element(game->Levels, Selection::Current().levelno); !level) {
        Log::Error(where + ": GamePlayScript.Levels has no level " +
                   std::to_string(Selection::Current().levelno));
    } else {
        // Stops at the first Timer found. The member is overwritten at each object visited, so it
        // ends up empty when the level has none.
        VisitHierarchy(*level, [&](GameObject& object) {
            m_countdown = object.GetComponent<Timer>();
            return static_cast<bool>(m_countdown);
        });
        // PlanRoute dereferences m_car, so the car has to be tested first.
        if (m_car && !PlanRoute(*level))
            Log::Error(where + ": " + level->Name() + " has no Route with two Waypoint children to follow");
    }

    // FindControl reaches the scene through m_vehicle, which must be set by now.
    m_engine = FindControl("GamePlayScript", "Engine");
    m_answerLeft = FindControl("GamePlayScript", "LeftIndicatorbtn");
    m_answerRight = FindControl("GamePlayScript", "RightIndicatorbtn");
    m_signalLeft = FindControl("IndicatorControls", "ToggleLeft");
    m_signalRight = FindControl("IndicatorControls", "ToggleRight");
    m_hazard = FindControl("IndicatorControls", "ToggleHazard");
    return true;
}

// Takes the waypoints in child order, moves the line from the road's centre to the driving lane
// and hands it to the follower with the car's steering geometry. The number of nodes is not
// checked here; Plan's result tells Bind whether there is a route.
bool Autopilot::PlanRoute(GameObject& level) {
    const GameObject* route = ChildNamed(level, "Route");
    if (!route) return false;
    std::vector<Vec2> nodes;
    for (std::size_t i = 0; i < route->ChildCount(); ++i)
        if (const GameObject* node = route->Child(i); node && node->Name() == "Waypoint")
            nodes.push_back(node->Position());

    const CarController& car = *m_car.Get();
    SteeringGeometry geometry;
    geometry.wheelbase = car.wheelbase;
    geometry.lockDegrees = car.steerDegrees;
    geometry.lockDegreesAtTop = car.steerDegreesAtMaxSpeed;
    geometry.topSpeed = car.maxSpeed / kKmhPerMetrePerSecond;

    float cruiseKmh = std::min(m_settings.cruiseKmh, car.maxSpeed);
    // The cap lies below the limit by the margin, 6 km/h by default. It lowers the cruising speed
    // for the plan and is also kept in m/s, so that Drive can hold the car to it whatever speed
    // the guidance asks for.
    if (Selection::Current().levelno == GamePlayScript::kSpeedLimitLevel) {
        const float capKmh = Player::kSpeedLimitKmh - m_settings.limitMarginKmh;
        cruiseKmh = std::min(cruiseKmh, capKmh);
        m_speedCap = capKmh / kKmhPerMetrePerSecond;
    }
    // Left-hand traffic keeps to the left of the centre line, right-hand to the right.
    const float toRight = Selection::Current().CSides == 1 ? m_settings.laneOffset : -m_settings.laneOffset;
    return m_route.Plan(OffsetRoute(nodes, toRight), geometry, cruiseKmh / kKmhPerMetrePerSecond);
}

// Searches the scene twice: first for a button whose click calls the method on a component of that
// type, then for a component that has the operation itself. If both fail, the control stays empty
// and pressing it returns false.
Autopilot::Control Autopilot::FindControl(std::string_view type, std::string_view method) const {
    Control control;
    const GameObject* vehicle = m_vehicle.Get();
    const Scene* scene = vehicle ? vehicle->GetScene() : nullptr;
    if (!scene) return control;
    VisitScene(*scene, [&](GameObject& object) {
        Button* button = object.GetComponent<Button>();
        if (!button) return false;
        for (const EventCall& call : button->onClick.Calls()) {
            if (call.component && call.operation && call.component->Name() == type &&
                call.operation->name == method) {
                control.button = button;
                return true;
            }
        }
        return false;
    });
    if (control.button) return control;
    VisitScene(*scene, [&](GameObject& object) {
        Component* component = object.GetComponent(type);
        const OperationInfo* operation =
            component && component->Type() ? component->Type()->FindOperation(method) : nullptr;
        // Press calls the operation with an empty argument, so one that expects a value is passed
        // over.
        if (!operation || operation->arg != ArgKind::None) return false;
        control.target = component;
        control.operation = operation;
        return true;
    });
    return control;
}

// --- playing ------------------------------------------------------------------------------------

void Autopilot::Act() {
    if (!m_bound && !Bind()) return;
    GamePlayScript* game = m_game.Get();
    CarController* car = m_car.Get();
    GameObject* vehicle = m_vehicle.Get();
    if (!game || !car || !vehicle) return;  // the level is gone
    // Both end states are final: later calls leave the controls alone.
    if (m_state == State::Completed || m_state == State::Failed) return;
    // Tested ahead of the state switch, so a failure ends the play from any running state,
    // including an opening in which the engine is never started.
    if (Shown(*game, GamePlayScript::kFailPanel)) {
        m_state = State::Failed;
        return;
    }

    // A warning shown anew is an obstacle hit.
    const std::string* instruction = ShownInstruction(*game);
    // Counts the change from hidden to shown, not the frames: hidden, shown, shown, hidden, shown
    // makes two warnings.
    const bool warned = Reads(*game, instruction, kWarningText);
    if (warned && !m_warned) ++m_warnings;
    m_warned = warned;

    switch (m_state) {
        case State::Opening:
            // The engine button sits on the driving panel, which the opening hides.
            if (!m_settings.giveUp && Shown(*game, GamePlayScript::kDrivingPanel) && Press(m_engine))
                m_state = State::Starting;
            break;
        case State::Starting:
            // The engine press only asks for the start; the car counts as running once its
            // controller is enabled. Driving then begins in this same call.
            if (!car->IsActiveAndEnabled()) break;
            m_state = State::Driving;
            [[fallthrough]];
        case State::Driving: {
            const Player* rules = m_rules.Get();
            const GameObject* finish = rules ? rules->EndCutscene.Get() : nullptr;
            // Either sign of the finish ends the driving, since the end cutscene may be active
            // before the panel is.
            if ((finish && finish->ActiveInHierarchy()) || Shown(*game, GamePlayScript::kCompletePanel)) {
                m_state = State::Finished;
                HoldStill(*car);
                break;
            }
            Drive(*car, *vehicle,
                  Reads(*game, instruction, kSignalText) || Reads(*game, instruction, kCrossingText));
            break;
        }
        case State::Finished:
            // Repeated each frame because the brake must come off as soon as the car stands.
            HoldStill(*car);
            if (Shown(*game, GamePlayScript::kCompletePanel)) m_state = State::Completed;
            break;
        case State::Completed:
        case State::Failed:
            break;
    }
}

// Sets all three car inputs anew each frame, so no pedal stays down from the frame before. The
// wanted speed is the guidance's, lowered by the cap and overruled by a stop.
void Autopilot::Drive(CarController& car, GameObject& vehicle, bool stopShown) {
    const float speed = car.Speed() / kKmhPerMetrePerSecond;
    const Guidance guidance = m_route.Follow(vehicle.Position(), vehicle.Rotation(), speed);
    GamePlayScript& game = *m_game.Get();
    WorkIndicators(game, guidance.signal);

    float wanted = guidance.speed;
    if (m_speedCap > 0.0f) wanted = std::min(wanted, m_speedCap);
    if (stopShown) wanted = 0.0f;

    float throttle = 0.0f;
    float brake = 0.0f;
    // Wanting 12.5 m/s at 10 m/s gives 0.3 * 2.5 + 0.05 = 0.8 throttle; at 13.5 m/s the error is
    // -1 and the brake is 0.25.
    const float error = wanted - speed;
    if (wanted <= 0.0f)
        brake = BrakeToStand(car);
    else if (error >= 0.0f)
        throttle = std::min(1.0f, kThrottlePerError * error + kHoldThrottle);
    else if (error < -kCoastBand)
        brake = std::min(1.0f, kBrakePerError * -error);
    // Overrules the gentler braking above. With the default margin the cap is 6 km/h under the
    // limit, so full braking starts 4 km/h under it.
    if (m_speedCap > 0.0f && speed >= m_speedCap + kLimitGuardKmh / kKmhPerMetrePerSecond) {
        throttle = 0.0f;
        brake = 1.0f;
    }
    car.SetThrottle(throttle);
    car.SetBrake(brake);
    car.SetSteer(guidance.steer);
}

float Autopilot::BrakeToStand(const CarController& car) {
    // Standing, the pedal comes off: the brake held on would back the car up.
    return car.Speed() < CarController::kStandstillKmh ? 0.0f : 1.0f;
}

void Autopilot::HoldStill(CarController& car) const {
    car.SetThrottle(0.0f);
    car.SetBrake(BrakeToStand(car));
    car.SetSteer(0.0f);
}

void Autopilot::WorkIndicators(GamePlayScript& game, Turn signal) {
    // Prompts first, then the lights for the turn ahead, all between two frames: an answer that
    // toggles the lights off is put right before any rule can see them.
    if (game.RightIndi) Press(m_answerRight);
    if (game.LeftIndi) Press(m_answerLeft);
    const IndicatorState wanted = signal == Turn::Left    ? IndicatorState::Left
                                  : signal == Turn::Right ? IndicatorState::Right
                                                          : IndicatorState::Off;
    const IndicatorState shown = VehicleInput::Indicator();
    // Pressing again would toggle the right lights off.
    if (shown == wanted) return;
    // The buttons toggle: pressing the wanted side lights it, pressing the lit one puts it out.
    const IndicatorState press = wanted != IndicatorState::Off ? wanted : shown;
    // The hazard button is reached only when no turn is wanted and the lights shown are neither
    // left nor right.
    Press(press == IndicatorState::Left    ? m_signalLeft
          : press == IndicatorState::Right ? m_signalRight
                                           : m_hazard);
}

// The pointer leads into the Text component itself, so use it within the same Act and do not keep
// it.
const std::string* Autopilot::ShownInstruction(const GamePlayScript& game) {
    if (!Shown(game, GamePlayScript::kInstructionPanel)) return nullptr;
    const Text* shown = game.Instruction.Get();
    return shown ? &shown->text : nullptr;
}

// Compares by content. A hidden panel or an index outside the level's list reads as false.
bool Autopilot::Reads(const GamePlayScript& game, const std::string* shown, int text) {
    return shown && text >= 0 && static_cast<std::size_t>(text) < game.Instructions.size() &&
           *shown == game.Instructions[static_cast<std::size_t>(text)];
}

// The button goes first, and its own result is returned; Opening moves on only when that is true.
// The direct operation needs an active and enabled component.
bool Autopilot::Press(const Control& control) const {
    if (Button* button = control.button.Get()) return button->Click();
    Component* target = control.target.Get();
    if (!target || !control.operation || !target->IsActiveAndEnabled()) return false;
    control.operation->call(*target, {});
    return true;
}

}  // namespace rr
