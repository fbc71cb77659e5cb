#pragma once
// The traffic rules, on every player vehicle. What the vehicle meets on the road becomes the
// game's rules: trigger volumes along each level's route (by tag: the finish "Com", the
// indicator points "Indi", "IndiOff" and "IndiCheck", "Diversion", "Trafficsignal",
// "Pedestrain") and obstacles it hits ("DL" warns, "fail" costs one of the five lives). A rule
// slows the vehicle by raising its rigid-body drag, shows an instruction, arms an indicator
// prompt, switches the traffic lights, costs a life, completes or fails the level; an obstacle hit
// asks for a gamepad's rumble (DeviceRequests.hpp), a knock for a warning, more for a life. In level
// index 3 a speed of 30 km/h or more fails the level.
//
// Each rule point met, each obstacle hit and how the drive ended are noted in the level's
// DrivingRecord as they happen (for the driving report), so is the time the car drives with its
// centre off the city's roads (PavementWatch), and a life lost is told on the HUD's
// notice line (DrivingHud) with the lives left.
//
// Everything a rule shows or changes belongs to the level controller, reached through
// GamePlayScript::Instance. Each rule point's routine, the collision routine and Chances are routines
// of this component: they end with the vehicle's scene, or when the vehicle is hidden.

#include <optional>
#include <string>
#include <string_view>

#include "level/PavementWatch.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/base/Ref.hpp"

namespace rr {

class CarController;
class GamePlayScript;

class Player : public Component {
public:
    // --- settings --------------------------------------------------------------------------
    /// In GamePlayScript::kSpeedLimitLevel this speed value fails the level (not only above it).
    static constexpr float kSpeedLimitKmh = 30.0f;
    static constexpr int kLives = 5;               ///< life icons; the sixth hit fails
    static constexpr float kIndicatorDrag = 5.0f;  ///< while an indicator prompt waits
    static constexpr float kCrossingDrag = 2.5f;   ///< at a pedestrian crossing
    static constexpr float kSignalDrag = 5.0f;     ///< at a traffic signal
    static constexpr float kFinishDrag = 10.0f;

    /// Shown when the vehicle reaches the finish ("Com").
    Ref<GameObject> EndCutscene;

    /// Keeps this vehicle's car controller for the speed rule.
    void Awake() override;
    /// Starts the routine of the rule point that `other`'s tag names, if it names one.
    void OnTriggerEnter(GameObject& other) override;
    /// Starts the collision routine for `other`'s tag.
    void OnCollisionEnter(GameObject& other) override;
    /// The speed rule, and the time on the pavement for the driving report.
    void Update() override;

    /// Life icons still lit.
    int LivesLeft() const { return m_a + 1; }

    /// Field: `EndCutscene`.
    static void Describe(TypeBuilder<Player>& t);

private:
    struct RulePoint;
    /// The rule point of trigger volumes tagged `tag`, or nullptr for a tag that is no rule.
    static const RulePoint* FindRulePoint(std::string_view tag);

    // One routine a kind of rule point, given the trigger object it was met at.
    Routine Finish(Ref<GameObject> point);
    Routine IndicatorPrompt(Ref<GameObject> point);
    Routine IndicatorsOff(Ref<GameObject> point);
    Routine IndicatorCheck(Ref<GameObject> point);
    Routine Diversion(Ref<GameObject> point);
    Routine TrafficSignal(Ref<GameObject> point);
    Routine Crossing(Ref<GameObject> point);
    /// Shows instruction `textIndex` on the instruction panel, slowing the vehicle to `drag` if given.
    void Instruct(GamePlayScript& game, int textIndex, std::optional<float> drag = std::nullopt);

    Routine CollisionRoutine(std::string tag);
    /// Puts out the next life icon, or, with all five out, fails the level 3 s later.
    Routine Chances();

    /// The level controller, or nullptr after an error line.
    GamePlayScript* Game() const;
    void SetDrag(float drag);

    int m_a = kLives - 1;  ///< the index of the next life icon to put out; -1 when all are out
    Ref<CarController> m_car;
    PavementWatch m_pavement;
};

}  // namespace rr
