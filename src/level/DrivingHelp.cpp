#include "level/DrivingHelp.hpp"

#include <cmath>

#include "level/GamePlayScript.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/PlayerPrefs.hpp"
#include "platform/engine/ui/KeyShortcut.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/VehicleInput.hpp"
#include "state/PreferenceKeys.hpp"

namespace rr {

void DrivingHelp::Awake() {
    Instance = this;
}

void DrivingHelp::Start() {
    if (controls.size() != labels.size())
        Log::Error("DrivingHelp on " + GetGameObject().Name() + ": " + std::to_string(controls.size()) +
                   " controls but " + std::to_string(labels.size()) +
                   " labels; the extra ones are not shown");
    Show(false);
    if (GameObject* button = pauseButton.Get()) button->SetActive(false);
    StartCoroutine(ShowOnFirstDrive());
}

Routine DrivingHelp::ShowOnFirstDrive() {
    // The driving controls appear when the opening goes (the level's set-up: 0.1 s, then the opening).
    co_await WaitForSeconds{0.1f + GamePlayScript::kOpeningSeconds};
    co_await NextFrame{};
    if (PlayerPrefs::GetInt(prefs::kDrivingHelpSeen) == 1) co_return;
    const GamePlayScript* game = GamePlayScript::Instance.Get();
    if (game && game->IsPanelShown(GamePlayScript::kDrivingPanel) && !game->DriveEnded()) Show(true);
}

void DrivingHelp::Update() {
    if (!m_shown || m_paused) return;
    if (const GamePlayScript* game = GamePlayScript::Instance.Get(); game && game->DriveEnded()) {
        Show(false);  // the complete and fail panels own the screen now
        return;
    }
    m_used = m_used || ControlUsed();
    // It goes once the control is let go: a pedal held through its label gets its release first.
    if (!m_used || ControlHeld()) return;
    Show(false);
    PlayerPrefs::SetInt(prefs::kDrivingHelpSeen, 1);
}

bool DrivingHelp::ControlHeld() const {
    for (const Ref<GameObject>& control : controls) {
        const GameObject* object = control.Get();
        if (!object || !object->ActiveInHierarchy()) continue;
        if (const Button* button = object->GetComponent<Button>(); button && button->IsPressed()) return true;
    }
    const CarController* car = SelectedCar();
    return car && (car->Throttle() != 0.0f || car->Brake() != 0.0f || std::fabs(car->Steer()) >= kSteerUse);
}

bool DrivingHelp::ControlUsed() const {
    if (static_cast<int>(VehicleInput::Indicator()) != m_indicatorAtShow) return true;
    const CarController* car = SelectedCar();
    return (car && car->IsEnabled() != m_engineOnAtShow) || ControlHeld();
}

void DrivingHelp::SetTaking(GameObject& object, bool taking, bool drawn) {
    if (drawn)
        if (Image* image = object.GetComponent<Image>()) image->SetEnabled(taking);
    if (Button* button = object.GetComponent<Button>()) button->SetEnabled(taking);
    if (EventTrigger* trigger = object.GetComponent<EventTrigger>()) trigger->SetEnabled(taking);
}

const CarController* DrivingHelp::SelectedCar() const {
    const GamePlayScript* game = GamePlayScript::Instance.Get();
    const GameObject* vehicle = game ? game->SelectedVehicle() : nullptr;
    return vehicle ? vehicle->GetComponent<CarController>() : nullptr;
}

void DrivingHelp::ShowAgain() {
    Show(!m_shown);
}

void DrivingHelp::OnPaused(bool paused) {
    m_paused = paused;
    if (GameObject* button = pauseButton.Get()) button->SetActive(paused);
    Show(false);
}

void DrivingHelp::Show(bool shown) {
    m_shown = shown;
    if (shown) {
        m_used = false;
        m_indicatorAtShow = static_cast<int>(VehicleInput::Indicator());
        const CarController* car = SelectedCar();
        m_engineOnAtShow = car && car->IsEnabled();
        PlaceLabels();
    }
    // Over the pause panel the backdrop is drawn and takes every tap, the labels' own included;
    // while driving it is neither, and each label passes its taps on to its control.
    if (GameObject* under = backdrop.Get()) SetTaking(*under, m_paused, true);
    for (const Ref<GameObject>& label : labels)
        if (GameObject* shownLabel = label.Get()) SetTaking(*shownLabel, !m_paused, false);
    if (Text* heading = title.Get()) heading->text = m_paused ? pausedTitle : drivingTitle;
    if (GameObject* shownOverlay = overlay.Get()) shownOverlay->SetActive(shown);
}

void DrivingHelp::PlaceLabels() {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        GameObject* label = labels[i].Get();
        if (!label) continue;
        const GameObject* control = i < controls.size() ? controls[i].Get() : nullptr;
        const bool shown = control && control->ActiveInHierarchy();
        label->SetActive(shown);
        RectTransform* rect = label->GetComponent<RectTransform>();
        if (!shown || !rect) continue;
        Placement placed = PlacementOf(*control);
        // A wheel is dragged round by the finger on it: its label goes above it, clear of it.
        if (const KeyShortcut* key = control->GetComponent<KeyShortcut>();
            key && key->key == KeyAction::Steer) {
            placed.position.y += placed.size.y / 2.0f + kWheelLabelHeight / 2.0f;
            placed.size.y = kWheelLabelHeight;
        }
        rect->anchor = placed.anchor;
        rect->position = placed.position;
        rect->sizeDelta = placed.size;
    }
}

// Anchors are points, so each rectangle between the control and the canvas adds a fixed offset and
// only the outermost one's anchor depends on the screen: the same anchor, with the offsets summed,
// places the label over the control on every screen. An object without a RectTransform covers its
// parent and adds nothing.
DrivingHelp::Placement DrivingHelp::PlacementOf(const GameObject& control) {
    Placement placed;
    if (const RectTransform* own = control.GetComponent<RectTransform>())
        placed = {own->anchor, own->position, own->sizeDelta};
    for (const GameObject* parent = control.Parent(); parent && !parent->GetComponent<Canvas>();
         parent = parent->Parent()) {
        const RectTransform* rect = parent->GetComponent<RectTransform>();
        if (!rect) continue;
        placed.position = rect->position - rect->sizeDelta * 0.5f +
                          Vec2{placed.anchor.x * rect->sizeDelta.x, placed.anchor.y * rect->sizeDelta.y} +
                          placed.position;
        placed.anchor = rect->anchor;
    }
    return placed;
}

void DrivingHelp::Describe(TypeBuilder<DrivingHelp>& t) {
    using D = DrivingHelp;
    t.Field("overlay", &D::overlay)
        .Field("controls", &D::controls)
        .Field("labels", &D::labels)
        .Field("pauseButton", &D::pauseButton)
        .Field("backdrop", &D::backdrop)
        .Field("title", &D::title)
        .Field("drivingTitle", &D::drivingTitle)
        .Field("pausedTitle", &D::pausedTitle)
        .Static("Instance", &D::Instance);
    t.Op("ShowAgain", &D::ShowAgain);
}

}  // namespace rr
