#pragma once
// The first drive explains itself: the first time a player drives (until kDrivingHelpSeen is
// kept), once the opening has gone, an overlay names each control of the chosen scheme on the real
// button (engine, go, brake, steering, indicators, hazard) with its key, and goes at the player's
// first use of a control. It never takes a tap itself: the tap that sends it away also does what
// the player tapped. The pause panel's Controls button and F1 (the `help` key) show it again; over
// the pause panel it lies on a backdrop that takes the tap that sends it away.
//
// A label is shown only while its control is shown, so each scheme gets its own: the steering
// buttons, the wheel, or the tilt's hint. Each label lies on its control, in the control's own
// rectangle on every screen, and passes the control's taps on to it (the scene's label lists
// forward its clicks and pointer events), so nothing the player taps is lost under the help; a
// steering wheel's label sits just above the wheel instead, leaving the wheel to the finger.

#include <string>
#include <vector>

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/engine/ui/UiLayout.hpp"

namespace rr {

class CarController;

class DrivingHelp : public Component {
public:
    /// Canvas units of the label above a steering wheel.
    static constexpr float kWheelLabelHeight = 70.0f;
    /// How far the steering must be turned (of 1) to count as using it.
    static constexpr float kSteerUse = 0.3f;

    /// What is shown and hidden.
    Ref<GameObject> overlay;
    /// The controls, and for each (same index) its label.
    std::vector<Ref<GameObject>> controls;
    std::vector<Ref<GameObject>> labels;
    /// The pause panel's button that shows the help again.
    Ref<GameObject> pauseButton;
    /// The labels' parent: while the level is paused it is drawn, hiding the pause panel's
    /// buttons, and takes the tap that sends the help away (the labels then pass theirs up to it).
    Ref<GameObject> backdrop;
    /// The help's heading, and what it says while driving and while paused.
    Ref<Text> title;
    std::string drivingTitle = "Your controls: use any one to start";
    std::string pausedTitle = "Your controls: tap to go back";

    /// The help of the level being played; absent outside a level.
    static inline Ref<DrivingHelp> Instance;

    void Awake() override;
    /// Waits for the opening to go, then shows the help on a first drive.
    void Start() override;
    /// While shown: goes at the first use of a control, once that control is let go, and when the
    /// level ends.
    void Update() override;

    /// Shows the help (again), or hides it when it is shown.
    void ShowAgain();
    /// The level is paused (true) or resumed: the pause panel's Controls button comes and goes,
    /// and the help goes either way (the Controls button brings it back over the pause panel).
    void OnPaused(bool paused);
    bool IsShown() const { return m_shown; }

    /// Fields above and the static `Instance`; operation ShowAgain.
    static void Describe(TypeBuilder<DrivingHelp>& t);

private:
    Routine ShowOnFirstDrive();
    void Show(bool shown);
    void PlaceLabels();
    /// A rectangle on the canvas: anchor, position and size as a RectTransform has them.
    struct Placement {
        Vec2 anchor{0.5f, 0.5f};
        Vec2 position;
        Vec2 size{100.0f, 100.0f};
    };
    /// Where a label whose parent covers the canvas lies over `control`.
    static Placement PlacementOf(const GameObject& control);
    /// The player used a control since the help was shown: pressed one of its buttons, started
    /// the engine, switched an indicator, or drove. (A pedal pressed before the engine is started
    /// does nothing in the game, and leaves the help up too.)
    bool ControlUsed() const;
    /// A control is held now: one of its buttons pressed, a pedal down or the steering turned.
    bool ControlHeld() const;
    const CarController* SelectedCar() const;
    /// Switches `object`'s Button and EventTrigger (and with `drawn` its Image) on or off.
    static void SetTaking(GameObject& object, bool taking, bool drawn);

    bool m_shown = false;
    bool m_paused = false;
    bool m_used = false;
    int m_indicatorAtShow = 0;
    bool m_engineOnAtShow = false;
};

}  // namespace rr
