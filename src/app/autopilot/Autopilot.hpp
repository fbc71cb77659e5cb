#pragma once
// A careful player for the driving level, headless. Between frames it looks at what the level
// shows and works the controls a player has: the driving panel's engine button, the indicator
// buttons, and the car's throttle, brake and steering. It never moves the car or sets its speed:
// the car goes where the physics takes it. What follows the level's end (the panels' buttons)
// is left to whoever plays the game around it.
//
//   Opening   waits for the driving panel, then presses the engine button (a player giving the
//             level up never does, and the countdown fails the level)
//   Starting  waits for the engine (the car controller enabled)
//   Driving   follows the level's route (its "Route" object's "Waypoint" children, on the road's
//             centre line) in the middle of the lane of the driving side, at a
//             cruising speed that slows for turns and stays under the speed limit of the level
//             that has one; signals each turn, answers indicator prompts, stops while the
//             instruction panel shows a red light or a pedestrian crossing
//   Finished  the finish is shown: brakes and waits for the level-complete panel
//   Completed the level-complete panel is shown (PressNext goes on)
//   Failed    the fail panel is shown
//
// One autopilot plays one load of the level scene; it finds the level once its set-up has run.

#include <string>

#include "app/autopilot/RouteFollower.hpp"
#include "level/GamePlayScript.hpp"
#include "level/Player.hpp"
#include "level/Timer.hpp"
#include "platform/engine/base/Ref.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr {

class CarController;
class GameObject;

struct AutopilotSettings {
    float cruiseKmh = 45.0f;
    /// How far under a level's speed limit the car keeps, km/h.
    float limitMarginKmh = 6.0f;
    /// Gives the level up: the engine is never started and the car stands at the start until
    /// the countdown runs out and fails the level.
    bool giveUp = false;
    RouteSettings route;
    /// m from a road's centre line to the middle of the lane the car keeps to; the driving side
    /// (MainScript.CSides) says which lane.
    float laneOffset = 4.0f;
};

class Autopilot {
public:
    enum class State { Opening, Starting, Driving, Finished, Completed, Failed };

    explicit Autopilot(AutopilotSettings settings = {});

    /// Looks at the level and works its controls. Call once before every frame.
    void Act();
    State GetState() const { return m_state; }

    /// The level controller being played, once the level has been set up.
    GamePlayScript* Game() const { return m_game.Get(); }
    /// The selected vehicle's rule checks (its lives), once the level has been set up.
    Player* Rules() const { return m_rules.Get(); }
    /// The level's countdown, once the level has been set up; nullptr if it has none.
    Timer* Countdown() const { return m_countdown.Get(); }
    /// Obstacle warnings seen so far: each time the warning instruction appears.
    int Warnings() const { return m_warnings; }

private:
    /// A control of the level: the button that calls an operation, or, in a scene without such
    /// a button, the operation itself on the first component that has it.
    struct Control {
        Ref<Button> button;
        Ref<Component> target;
        const OperationInfo* operation = nullptr;
    };

    /// Finds the level's pieces once its set-up has run; false until then.
    bool Bind();
    bool PlanRoute(GameObject& level);
    /// Follows the route; `stopShown`: the instruction panel asks the driver to stop.
    void Drive(CarController& car, GameObject& vehicle, bool stopShown);
    void WorkIndicators(GamePlayScript& game, Turn signal);
    void HoldStill(CarController& car) const;
    /// The brake that stops the car and, once it stands, lets it stand (full until then, 0 after).
    static float BrakeToStand(const CarController& car);
    /// The instruction panel's text while the panel is shown, else nullptr.
    static const std::string* ShownInstruction(const GamePlayScript& game);
    /// `shown` is the level's instruction text `text`.
    static bool Reads(const GamePlayScript& game, const std::string* shown, int text);
    bool Press(const Control& control) const;
    Control FindControl(std::string_view type, std::string_view method) const;

    AutopilotSettings m_settings;
    State m_state = State::Opening;
    bool m_bound = false;
    float m_speedCap = 0.0f;  // m/s; 0 while the level has no speed limit
    int m_warnings = 0;
    bool m_warned = false;  // the warning was shown before this frame
    RouteFollower m_route;

    Ref<GamePlayScript> m_game;
    Ref<GameObject> m_vehicle;
    Ref<CarController> m_car;
    Ref<Player> m_rules;
    Ref<Timer> m_countdown;

    Control m_engine;
    Control m_answerLeft;
    Control m_answerRight;
    Control m_signalLeft;
    Control m_signalRight;
    Control m_hazard;
};

}  // namespace rr
