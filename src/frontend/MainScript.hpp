#pragma once
// The main menu's controller; exactly one per menu scene. It owns the process-wide selection
// (vehicle, level, side, control scheme) that carries the player's choices into the level, and
// serves the menu's controls: the settings (music, sound effects, control scheme, driving side),
// the web links, the banner layout switch, quitting, mode selection (refreshing the level
// buttons), level selection and the start of a level, and the garage (browsing, buying and
// selecting vehicles).
//
// The controls switch between the menu's screens by themselves, as the scene wires them; the
// operations only do what they add to that. Every panel, mark and button starts each visit as the
// scene gives it: only the preference store and the selection carry state between visits.
//
// The garage's vehicle on display is the selection itself (`_index`). Browsing moves it onto
// vehicles that are for sale, yet a level never starts with a vehicle that is not owned: the
// menu scene lets the player leave the garage only through its select control, which is shown
// only for an owned vehicle, and the level start falls back to the first owned vehicle (with an
// error line) should a scene let an unowned one through.
//
// Ads and analytics are reached only through their shared instances, and every such call is
// skipped while they are absent, so the menu runs fully without them.
//
// The scene's arrays are read at fixed indices. A missing element writes an error line naming
// the field and index and that step is skipped.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/sound/AudioSource.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/vehicle/VehicleInput.hpp"
#include "state/Selection.hpp"

namespace rr {

class AdsController;
class FirebaseAnalyticsHandler;

class MainScript : public Component {
public:
    // --- settings --------------------------------------------------------------------------
    static constexpr float kLoadingSeconds = 3.0f;        ///< game time from level start to the level scene
    static constexpr float kVehicleChangeSeconds = 1.5f;  ///< game time the garage buttons stay hidden
    static constexpr int kNoCashPanel = 0;                ///< `Panel` index: the cash is short
    static constexpr int kBoughtPanel = 1;                ///< `Panel` index: a vehicle was bought
    static constexpr int kGarageCashText = 1;             ///< `cash` index of the garage's cash text

    // --- scene fields, in the editor's order -----------------------------------------------
    /// One button per level, by level number. Each has a Button and the children 0 completed
    /// mark, 1 open mark, 2 lock mark.
    std::vector<Ref<GameObject>> levelbutton;
    /// The garage's vehicle models, by vehicle index; each has an Animator with "Gone" and "Come".
    std::vector<Ref<GameObject>> Vehicle;
    /// One data panel per vehicle (top speed, power, grip, weight).
    std::vector<Ref<GameObject>> Specs;
    /// Garage message panels: 0 cash short, 1 bought. Nothing here hides them again.
    std::vector<Ref<GameObject>> Panel;
    /// The garage buttons hidden while the vehicle on display changes.
    std::vector<Ref<GameObject>> GarageBtns;
    Ref<GameObject> selectButton;
    Ref<GameObject> lockimage;
    Ref<GameObject> buyButton;
    /// Shown while the level is about to load.
    Ref<GameObject> loadingpanel;
    /// The price badge of the vehicle on display.
    Ref<GameObject> PriceImage;
    /// The selected vehicle, shared with the level (never saved; 0 at each app start).
    static int& _index() { return Selection::Current()._index; }
    /// The selected level, 0-based; shown to the player as levelno + 1.
    static int& levelno() { return Selection::Current().levelno; }
    /// The price of each vehicle in cash; 0 makes a vehicle free (owned without being bought).
    std::vector<int> VehiclePrice;
    /// The price of the vehicle on display.
    Ref<Text> price;
    /// Every place that shows the cash; element 1 is the garage's.
    std::vector<Ref<Text>> cash;
    Ref<AudioSource> Music;
    Ref<AudioSource> Sound;
    /// Side marks: 0 left-side driving, 1 right-side.
    std::vector<Ref<GameObject>> Sides;
    /// Control-scheme marks: 0 touch buttons, 1 tilt, 2 steering wheel.
    std::vector<Ref<GameObject>> Controls;
    /// The selected side: 0 left, 1 right.
    static int& CSides() { return Selection::Current().CSides; }
    /// The selected control scheme: 0 touch buttons, 1 tilt, 2 steering wheel.
    static int& Control() { return Selection::Current().Control; }
    /// One objective text per level, by level number.
    std::vector<std::string> Objectives;
    /// Where the chosen level's objective is shown.
    Ref<Text> Objectivestext;

    /// Scene start: screen kept on, the selected side and scheme marked, the cash texts, the
    /// saved music and sound switches, and the menu's banner and screen event.
    void Start() override;

    // --- menu --------------------------------------------------------------------------------
    /// Refreshes the level buttons: for every completed level N, button N shows its completed
    /// mark and button N+1 (if any) is unlocked. Every key is read on its own: a completion of
    /// level 5 unlocks button 6 even when level 4 is not completed. It never locks anything.
    void SelectofModeSelection();
    /// Chooses a level (unchecked: only the buttons' interactable flags keep locked levels out)
    /// and shows its objective.
    void Selectlevel(int level);
    /// Starts the chosen level: the loading screen at once, an interstitial at once, the level
    /// scene 3 s of game time later. The vehicle must be owned (see the class comment).
    void SelectofLevelSelection();
    /// Music off / on: saved under "music", the menu music muted / at full volume.
    void musicoff();
    void musicon();
    /// Sound effects off / on: saved under "sounds", the menu effects muted / at full volume.
    void Souundsoff();
    void Soundson();
    /// Control schemes: touch buttons, tilt, steering wheel. Each sets `Control`, writes
    /// "MyControl" (1, 2, 0), sets the vehicle package's control type and marks the choice.
    void Touch();
    void tilt();
    void Steering();
    /// Driving side, for this run of the app only.
    void Leftside();
    void Rightside();
    /// The privacy-policy page, the game's store page, the developer's store page.
    void PPolicy();
    void Rateus();
    void More();
    /// Banner layout with the menu's side panel shown / hidden (skipped without the ads facade).
    void AdShowBtn();
    void AdHideBtn();
    /// Quits the app. The menu's exit control asks first, through the alert dialog.
    void Exit();

    // --- garage ------------------------------------------------------------------------------
    /// The previous / next vehicle, wrapping at both ends; the garage buttons and the new
    /// data panel come back 1.5 s of game time later.
    void Left();
    void Right();
    /// Refreshes the buy/select display and the garage's cash for the vehicle on display.
    void SetVehicle();
    /// Buys the vehicle on display unless it was bought already: with cash of at least its price
    /// the price is paid, the vehicle saved as bought and Panel[1] shown; short of cash Panel[0]
    /// is shown and nothing is saved. Then refreshes the display.
    void Buy();
    /// The select control: an interstitial (skipped without the ads facade). The selection
    /// already holds the vehicle on display.
    void SelectofGarage();

    /// Fields, operations and the four selection statics.
    static void Describe(TypeBuilder<MainScript>& t);

private:
    Routine delayloading();
    /// Shows the garage buttons and the data panel of the vehicle then on display; run
    /// by name after a vehicle change.
    void Delaybtns();

    void ChangeVehicle(bool next);
    void SwitchControl(int control, int myControl, MobileControlType type);
    /// Whether vehicle `n` is owned: bought, or free. False for an index outside the garage.
    bool IsOwned(int n) const;
    /// Keeps the selection on an owned vehicle before a level starts; false when none is owned.
    bool EnsureOwnedVehicle();
    void SetCashText(int index) const;

    /// The ads facade's shared instance, or nullptr while it is absent (every ad step and the
    /// menu's screen event are then skipped).
    AdsController* AdsFacade() const;
    /// The analytics handler's shared instance, or nullptr while it is absent.
    FirebaseAnalyticsHandler* AnalyticsHandler() const;
    /// Calls the facade's operation `operation` when the facade exists.
    void CallAds(void (AdsController::*operation)()) const;
    /// Logs the analytics event `name` when the analytics handler exists.
    void LogAnalyticsEvent(std::string_view name) const;
};

}  // namespace rr
