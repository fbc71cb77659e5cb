/*
 * Turns what the player's vehicle touches into the level's rules. Entering a trigger volume looks
 * its tag up in one table and starts the matching routine; a collision starts a routine that warns
 * or takes a life. The routines work through the shared GamePlayScript for panels, lights, sounds
 * and the drive's record. Apart from them, each frame feeds the pavement watch and tests the speed
 * limit. Routines can overlap while they wait, and they share the instruction panel and the
 * vehicle's drag, so the latest write wins.
 */
#include "level/Player.hpp"

#include <array>

#include "level/DrivingHud.hpp"
#include "level/GamePlayScript.hpp"
#include "level/InstructionTexts.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/DeviceRequests.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Time.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/Rigidbody.hpp"
#include "platform/vehicle/VehicleInput.hpp"
#include "state/Selection.hpp"

namespace rr {
namespace {

// Sounds by the collision that plays them.
constexpr int kWarningSound = 0;
constexpr int kLifeLostSound = 3;
constexpr int kLastLifeSound = 4;

// What a gamepad in the player's hands feels: a warning's knock, and a life lost's thump.
constexpr Rumble kWarningRumble{0.4f, 0.15f};
constexpr Rumble kLifeLostRumble{1.0f, 0.4f};

void Feel(Rumble rumble) {
    DeviceRequests::Of(Engine::Current()).RequestRumble(rumble);
}

constexpr int kInstructionPanel = GamePlayScript::kInstructionPanel;
constexpr float kFreeDrag = GamePlayScript::kFreeDrag;

void Hide(const Ref<GameObject>& object) {
    if (GameObject* o = object.Get()) o->SetActive(false);
}

/// What the notice line says when an obstacle has put out a life and `livesLeft` remain.
std::string LifeLostNotice(int livesLeft) {
    // Zero left does not end the level yet: Chances fails it on the next hit, which this text
    // announces.
    if (livesLeft == 0) return "An obstacle cost your last life: one more hit fails the level";
    return "An obstacle cost a life: " + std::to_string(livesLeft) +
           (livesLeft == 1 ? " life left" : " lives left");
}

void Notice(const std::string& text) {
    if (DrivingHud* hud = DrivingHud::Instance.Get()) hud->ShowNotice(text);
}

}  // namespace

// The rule points by the tag of their trigger volume, in the order the rules are tested. A trigger
// object has one tag, so at most one rule acts on it.
struct Player::RulePoint {
    std::string_view tag;
    Routine (Player::*routine)(Ref<GameObject> point);
};

// Compares whole tags, so "Indi" does not also catch "IndiOff" or "IndiCheck". Returns nullptr for
// a tag without a rule, and OnTriggerEnter then ignores the volume.
const Player::RulePoint* Player::FindRulePoint(std::string_view tag) {
    static constexpr std::array<RulePoint, 7> kRulePoints{{
        {"Com", &Player::Finish},
        {"Indi", &Player::IndicatorPrompt},
        {"IndiOff", &Player::IndicatorsOff},
        {"IndiCheck", &Player::IndicatorCheck},
        {"Diversion", &Player::Diversion},
        {"Trafficsignal", &Player::TrafficSignal},
        {"Pedestrain", &Player::Crossing},
    }};
    for (const RulePoint& point : kRulePoints)
        if (point.tag == tag) return &point;
    return nullptr;
}

void Player::Awake() {
    // Looked up once because Update reads it every frame. Without a CarController, Update does
    // neither the pavement nor the speed check.
    m_car = GetGameObject().GetComponent<CarController>();
}

void Player::OnTriggerEnter(GameObject& other) {
    if (const RulePoint* point = FindRulePoint(other.Tag())) StartCoroutine((this->*point->routine)(other));
}

void Player::OnCollisionEnter(GameObject& other) {
    // The routine takes the tag as its own string: it compares it again after a 3 s wait, when the
    // object hit may be gone.
    StartCoroutine(CollisionRoutine(other.Tag()));
}

void Player::Update() {
    const CarController* car = m_car.Get();
    if (!car) return;
    // Reads Instance directly rather than through Game(), which would write an error line on every
    // frame without a controller.
    if (GamePlayScript* game = GamePlayScript::Instance.Get())
        m_pavement.Advance(Time::DeltaTime(), GetGameObject().Position(), car->Speed(), game->Roads(),
                           game->Record());
    // Reaching the limit exactly already fails the level. This holds on every frame at or above
    // it, so FailFor can be called repeatedly and relies on Fail acting once per level.
    if (Selection::Current().levelno != GamePlayScript::kSpeedLimitLevel || car->Speed() < kSpeedLimitKmh)
        return;
    if (GamePlayScript* game = Game()) game->FailFor(LevelEnd::Speeding, car->Speed());
}

// --- the rule points: every wait is game time, and the controller is looked up again after each,
// since a wait may outlast it ---------------------------------------------------------------------

Routine Player::Finish(Ref<GameObject>) {
    SetDrag(kFinishDrag);
    // A missing cutscene costs only the visual: the level is completed either way.
    if (GameObject* end = EndCutscene.Get())
        end->SetActive(true);
    else
        Log::Error("Player on " + GetGameObject().Name() +
                   ": EndCutscene is not set; the finish shows nothing");
    if (GamePlayScript* game = Game()) game->Complete();
    co_return;
}

// The first prompt of a level asks for the right indicator, the second (reading Ins again) for the
// left; later points only disappear.
Routine Player::IndicatorPrompt(Ref<GameObject> point) {
    Hide(point);
    if (GamePlayScript* game = Game()) {
        // Ins counts prompts answered, not points passed. If the first prompt is still unanswered
        // at the next point, Ins is still 0 and the right indicator is asked for again.
        if (game->Ins == 0) {
            Instruct(*game, kRightIndicatorText, kIndicatorDrag);
            // Arms the indicator button. There is no timed release here: the drag and the
            // instruction stay until the button answers.
            game->RightIndi = true;
            game->Record().Met(RuleKind::RightIndicator, false);
        }
        if (game->Ins == 1) {
            Instruct(*game, kLeftIndicatorText, kIndicatorDrag);
            game->LeftIndi = true;
            game->Record().Met(RuleKind::LeftIndicator, false);
        }
    }
    co_return;
}

Routine Player::IndicatorsOff(Ref<GameObject> point) {
    Hide(point);
    // Without an active player vehicle (engine not started) there are no lights to switch off.
    if (VehicleInput::ActivePlayer()) VehicleInput::SetIndicator(IndicatorState::Off);
    co_return;
}

Routine Player::IndicatorCheck(Ref<GameObject> point) {
    const bool indicatorsOff = VehicleInput::Indicator() == IndicatorState::Off;
    Hide(point);
    // Either indicator passes, left or right; the check does not compare sides.
    if (!indicatorsOff) {
        if (GamePlayScript* game = GamePlayScript::Instance.Get())
            game->Record().Met(RuleKind::IndicatorCheck, true);
        co_return;
    }
    if (GamePlayScript* game = Game()) {
        Instruct(*game, kIndicatorOffText, kIndicatorDrag);
        // Both sides are armed, so whichever indicator button the player presses answers this
        // prompt.
        game->RightIndi = true;
        game->LeftIndi = true;
        game->Record().Met(RuleKind::IndicatorCheck, false);
    }
}

Routine Player::Diversion(Ref<GameObject> point) {
    Hide(point);
    if (GamePlayScript* game = Game()) {
        // No drag is given, so the vehicle keeps its current one and the text hides itself after
        // 3.5 s.
        Instruct(*game, kDiversionText);
        game->Record().Met(RuleKind::Diversion, true);
    }
    co_await WaitForSeconds{3.5f};
    if (GamePlayScript* game = Game()) game->SetPanelActive(kInstructionPanel, false);
}

// Runs on a fixed timeline from arrival: at 0 s the stop text and the signal drag, at 3 s the
// lights change and the panel hides, at 4 s the clearing text shows, at 5 s the vehicle rolls
// freely again. The drag therefore outlasts the light change by 2 s.
Routine Player::TrafficSignal(Ref<GameObject> point) {
    Hide(point);
    if (GamePlayScript* game = Game()) {
        Instruct(*game, kSignalText, kSignalDrag);
        game->Record().Met(RuleKind::Signal, true);
    }
    co_await WaitForSeconds{3.0f};
    if (GamePlayScript* game = Game()) {
        game->SetLightActive(0, false);
        game->SetLightActive(1, true);
        game->SetPanelActive(kInstructionPanel, false);
    }
    co_await WaitForSeconds{1.0f};
    if (GamePlayScript* game = Game()) Instruct(*game, kSignalClearsText);
    co_await WaitForSeconds{1.0f};
    if (GamePlayScript* game = Game()) {
        game->SetSelectedVehicleDrag(kFreeDrag);
        game->SetPanelActive(kInstructionPanel, false);
    }
}

Routine Player::Crossing(Ref<GameObject> point) {
    Hide(point);
    if (GamePlayScript* game = Game()) {
        Instruct(*game, kCrossingText, kCrossingDrag);
        game->Record().Met(RuleKind::Crossing, true);
    }
    co_await WaitForSeconds{3.0f};
    // If the controller is gone after the wait, the drag is not released either.
    if (GamePlayScript* game = Game()) {
        game->SetPanelActive(kInstructionPanel, false);
        SetDrag(kFreeDrag);
        game->SetLightActive(2, false);
    }
}

// Shared opening step of the rule points. Without a drag value the vehicle's present drag is left
// alone; a value given here lasts until something sets another.
void Player::Instruct(GamePlayScript& game, int textIndex, std::optional<float> drag) {
    game.SetPanelActive(kInstructionPanel, true);
    if (drag) SetDrag(*drag);
    game.ShowInstruction(textIndex);
}

// --- obstacles and lives -------------------------------------------------------------------------

Routine Player::CollisionRoutine(std::string tag) {
    if (tag == "DL") {
        Feel(kWarningRumble);
        if (GamePlayScript* game = Game()) {
            game->PlaySound(kWarningSound);
            game->SetPanelActive(kInstructionPanel, true);
            game->ShowInstruction(kWarningText);
            game->Record().Met(RuleKind::Warning, false);
        }
        co_await WaitForSeconds{3.0f};
        if (GamePlayScript* game = Game()) game->SetPanelActive(kInstructionPanel, false);
    }
    if (tag == "fail") {
        Feel(kLifeLostRumble);
        if (GamePlayScript* game = Game()) game->PlaySound(kLifeLostSound);
        // Runs as a routine of its own, so its 3 s wait before failing does not hold up this one.
        StartCoroutine(Chances());
    }
}

Routine Player::Chances() {
    // m_a is the index of the next life icon to put out. At 0, icon 0 goes out and m_a becomes -1,
    // so the following hit skips this block and fails the level.
    if (m_a >= 0 && m_a < kLives) {
        if (GamePlayScript* game = Game()) {
            game->SetHeartActive(m_a, false);
            game->Record().Met(RuleKind::LifeLost, false);
        }
        // Outside the controller check, so the life is spent even when no icon could be switched
        // off. It comes before the notice, which has to report the lives remaining after this hit.
        --m_a;
        Notice(LifeLostNotice(LivesLeft()));
        co_return;
    }
    if (GamePlayScript* game = Game()) game->PlaySound(kLastLifeSound);
    Notice("Out of lives: the level fails");
    // Game time, so pausing also holds back the failure. Another hit during the wait starts a
    // second countdown.
    co_await WaitForSeconds{3.0f};
    if (GamePlayScript* game = Game()) game->FailFor(LevelEnd::OutOfLives);
}

// For callers that need the controller: its absence is logged, and they skip the step on nullptr.
GamePlayScript* Player::Game() const {
    GamePlayScript* game = GamePlayScript::Instance.Get();
    if (!game)
        Log::Error("Player on " + GetGameObject().Name() + ": no level controller (GamePlayScript.Instance)");
    return game;
}

// Acts on the Rigidbody of this object, whereas the controller's SetSelectedVehicleDrag goes
// through the menu's vehicle index.
void Player::SetDrag(float drag) {
    if (Rigidbody* body = GetGameObject().GetComponent<Rigidbody>())
        body->SetDrag(drag);
    else
        Log::Error("Player on " + GetGameObject().Name() + ": no Rigidbody to slow");
}

void Player::Describe(TypeBuilder<Player>& t) {
    t.Field("EndCutscene", &Player::EndCutscene);
}

}  // namespace rr
