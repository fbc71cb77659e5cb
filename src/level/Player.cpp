/*
 * Turns trigger and collision events into timed rule routines that act on the level through its
 * shared controller. Each event starts its own routine, so several can overlap while sharing one
 * instruction panel, one drag value and the controller's `Ins` count, which picks the indicator
 * prompt. The signal and crossing rules restore free drag themselves after their waits, while the
 * indicator rules leave the vehicle slowed until the controller's buttons release it. Hits that
 * cost a life go on to Chances, and the speed rule is polled each frame.
 */
#include "level/Player.hpp"

#include "level/GamePlayScript.hpp"
#include "level/InstructionTexts.hpp"
#include "platform/engine/DeviceRequests.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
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

// Takes a Ref because the object may be gone by the time a routine runs; an empty or dead one is
// skipped.
void Hide(const Ref<GameObject>& object) {
    if (GameObject* o = object.Get()) o->SetActive(false);
}

}  // namespace

void Player::Awake() {
    // Looked up once here because Update needs it on every frame of the speed-limit level.
    m_car = GetGameObject().GetComponent<CarController>();
}

void Player::OnTriggerEnter(GameObject& other) {
    // The routine outlives this call, so it takes the tag as its own string and the object as a
    // Ref instead of keeping the engine's reference.
    StartCoroutine(TriggerRoutine(other, other.Tag()));
}

void Player::OnCollisionEnter(GameObject& other) {
    StartCoroutine(CollisionRoutine(other.Tag()));
}

void Player::Update() {
    if (Selection::levelno != GamePlayScript::kSpeedLimitLevel) return;
    const CarController* car = m_car.Get();
    // The limit itself fails: 29.9 returns here, 30.0 goes on. While the speed stays that high
    // this calls Fail every frame, which relies on Fail acting only once per level.
    if (!car || car->Speed() < kSpeedLimitKmh) return;
    if (GamePlayScript* game = Game()) game->Fail();
}

// Each rule that matches does its steps and the routine goes on testing the rules after it; a
// trigger object has one tag, so one rule acts. Every wait is game time, and the controller is
// looked up again after each, since a wait may outlast it.
Routine Player::TriggerRoutine(Ref<GameObject> other, std::string tag) {
    if (tag == "Com") {
        SetDrag(kFinishDrag);
        // A missing end object costs only the cutscene; the level is still completed below.
        if (GameObject* end = EndCutscene.Get())
            end->SetActive(true);
        else
            Log::Error("Player on " + GetGameObject().Name() +
                       ": EndCutscene is not set; the finish shows nothing");
        if (GamePlayScript* game = Game()) game->Complete();
    }
    if (tag == "Indi") {
        Hide(other);
        if (GamePlayScript* game = Game()) {
            // `Ins` counts answered prompts, not triggers passed. Reaching a second "Indi" point
            // with the first prompt unanswered therefore shows the right-hand text again, and from
            // 2 on the trigger is merely hidden. Nothing here changes `Ins`, so the two tests
            // cannot both match in one pass.
            if (game->Ins == 0) {
                game->SetPanelActive(kInstructionPanel, true);
                SetDrag(kIndicatorDrag);
                game->ShowInstruction(kRightIndicatorText);
                game->RightIndi = true;
            }
            if (game->Ins == 1) {
                game->SetPanelActive(kInstructionPanel, true);
                SetDrag(kIndicatorDrag);
                game->ShowInstruction(kLeftIndicatorText);
                game->LeftIndi = true;
            }
        }
    }
    if (tag == "IndiOff") {
        Hide(other);
        // Without an active player vehicle (engine not started) there are no lights to switch off.
        if (VehicleInput::ActivePlayer()) VehicleInput::SetIndicator(IndicatorState::Off);
    }
    if (tag == "IndiCheck") {
        const bool indicatorsOff = VehicleInput::Indicator() == IndicatorState::Off;
        Hide(other);
        if (indicatorsOff) {
            if (GamePlayScript* game = Game()) {
                game->SetPanelActive(kInstructionPanel, true);
                SetDrag(kIndicatorDrag);
                game->ShowInstruction(kIndicatorOffText);
                // Both sides are armed, so either indicator button answers this prompt and frees
                // the vehicle.
                game->RightIndi = true;
                game->LeftIndi = true;
            }
        }
    }
    if (tag == "Diversion") {
        Hide(other);
        if (GamePlayScript* game = Game()) {
            game->SetPanelActive(kInstructionPanel, true);
            game->ShowInstruction(kDiversionText);
        }
        // The vehicle is not slowed here, so the only thing to undo after the wait is the panel.
        co_await WaitForSeconds{3.5f};
        if (GamePlayScript* game = Game()) game->SetPanelActive(kInstructionPanel, false);
    }
    if (tag == "Trafficsignal") {
        // Hiding the trigger keeps the vehicle from setting off the same signal again; the routine
        // belongs to this component, so it runs on through its waits.
        Hide(other);
        if (GamePlayScript* game = Game()) {
            game->SetPanelActive(kInstructionPanel, true);
            SetDrag(kSignalDrag);
            game->ShowInstruction(kSignalText);
        }
        // Timeline from arrival: at 3 s the lights switch and the panel closes, at 4 s the
        // clearing text opens, and at 5 s the text goes and the drag falls from 5.0 to 0.01.
        co_await WaitForSeconds{3.0f};
        if (GamePlayScript* game = Game()) {
            game->SetLightActive(0, false);
            game->SetLightActive(1, true);
            game->SetPanelActive(kInstructionPanel, false);
        }
        co_await WaitForSeconds{1.0f};
        if (GamePlayScript* game = Game()) {
            game->SetPanelActive(kInstructionPanel, true);
            game->ShowInstruction(kSignalClearsText);
        }
        co_await WaitForSeconds{1.0f};
        if (GamePlayScript* game = Game()) {
            game->SetSelectedVehicleDrag(kFreeDrag);
            game->SetPanelActive(kInstructionPanel, false);
        }
    }
    if (tag == "Pedestrain") {
        Hide(other);
        if (GamePlayScript* game = Game()) {
            game->SetPanelActive(kInstructionPanel, true);
            SetDrag(kCrossingDrag);
            game->ShowInstruction(kCrossingText);
        }
        co_await WaitForSeconds{3.0f};
        if (GamePlayScript* game = Game()) {
            game->SetPanelActive(kInstructionPanel, false);
            // Drag is restored only if the controller still exists, in the same step that closes
            // the panel and puts out the pedestrian light.
            SetDrag(kFreeDrag);
            game->SetLightActive(2, false);
        }
    }
}

Routine Player::CollisionRoutine(std::string tag) {
    if (tag == "DL") {
        Feel(kWarningRumble);
        if (GamePlayScript* game = Game()) {
            game->PlaySound(kWarningSound);
            game->SetPanelActive(kInstructionPanel, true);
            game->ShowInstruction(kWarningText);
        }
        co_await WaitForSeconds{3.0f};
        if (GamePlayScript* game = Game()) game->SetPanelActive(kInstructionPanel, false);
    }
    if (tag == "fail") {
        Feel(kLifeLostRumble);
        if (GamePlayScript* game = Game()) game->PlaySound(kLifeLostSound);
        StartCoroutine(Chances());
    }
}

Routine Player::Chances() {
    // `m_a` starts at 4, so five hits put out icons 4, 3, 2, 1 and 0 and leave it at -1; the sixth
    // hit skips this branch and fails the level. The count drops even if the controller is absent,
    // so lives and icons are tracked separately.
    if (m_a >= 0 && m_a < kLives) {
        if (GamePlayScript* game = Game()) game->SetHeartActive(m_a, false);
        --m_a;
        co_return;
    }
    if (GamePlayScript* game = Game()) game->PlaySound(kLastLifeSound);
    co_await WaitForSeconds{3.0f};
    if (GamePlayScript* game = Game()) game->Fail();
}

// Logs on every failed lookup, so call it only when a rule really needs the controller.
GamePlayScript* Player::Game() const {
    GamePlayScript* game = GamePlayScript::Instance.Get();
    if (!game)
        Log::Error("Player on " + GetGameObject().Name() + ": no level controller (GamePlayScript.Instance)");
    return game;
}

// Replaces the drag instead of adding to it, so with overlapping rules the last call wins.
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
