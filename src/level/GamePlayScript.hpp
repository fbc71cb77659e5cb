#pragma once
// The controller of the driving-level scene; exactly one per level scene. Before the scene's
// first frame it sets up the level and vehicle chosen in the menu (the selection state) and
// publishes itself as `Instance`, through which the vehicle's rule checks (Player) and the
// countdown (Timer) reach what it owns: the panels, the sounds, the instruction text, the life
// icons, the traffic lights and the indicator prompts. Its operations are bound to the level's
// buttons: the level flow (complete, fail, pause, resume, restart, next, home, skip) and the
// driving controls (control scheme, indicators, brake, engine, audio switches).
//
// Ads and analytics are reached only through their shared instances and every such call is
// skipped while they are absent, so the level runs fully without them.
//
// The scene's arrays are read at fixed indices (see the k* constants). A missing element writes
// an error line naming the field and index and that step is skipped.

#include <string>
#include <string_view>
#include <vector>

#include "level/DrivingRecord.hpp"
#include "level/RoadArea.hpp"
#include "platform/engine/sound/AudioSource.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/base/Ref.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/vehicle/VehicleInput.hpp"

namespace rr {

class AdsController;
class CarController;
class FirebaseAnalyticsHandler;
class Rigidbody;
class Timer;

class GamePlayScript : public Component {
public:
    // --- indices into the scene arrays -----------------------------------------------------
    static constexpr int kPausePanel = 0;
    static constexpr int kFailPanel = 1;
    static constexpr int kCompletePanel = 2;
    static constexpr int kOpeningPanel = 3;
    static constexpr int kInstructionPanel = 4;  ///< holds `Instruction`
    static constexpr int kDrivingPanel = 5;
    static constexpr int kCompleteSound = 5;
    static constexpr int kSpeedLimitLevel = 3;  ///< levelno of the one level with a speed limit

    // --- settings --------------------------------------------------------------------------
    static constexpr int kLevelReward = 10000;  ///< cash for completing a level
    static constexpr float kMusicVolume = 0.25f;
    static constexpr float kSoundVolume = 1.0f;
    static constexpr float kFreeDrag = 0.01f;       ///< rigid-body drag while driving freely
    static constexpr float kSlowedDrag = 2.5f;      ///< drag1, and a pedestrian crossing
    static constexpr float kOpeningSeconds = 7.0f;  ///< after the 0.1 s side switch

    // --- scene fields, in the editor's order -----------------------------------------------
    /// Panels: 0 pause, 1 fail, 2 level complete, 3 opening, 4 instruction, 5 driving.
    std::vector<Ref<GameObject>> Panel;
    /// The player vehicles by MainScript._index; each has a Rigidbody, a CarController and a Player.
    std::vector<Ref<GameObject>> Player;
    /// Each level's content by MainScript.levelno; its length is the number of levels.
    std::vector<Ref<GameObject>> Levels;
    /// Each level's start position and rotation, by levelno.
    std::vector<Ref<GameObject>> Startpos;
    /// One object per driving side, by MainScript.CSides (0 left, 1 right).
    std::vector<Ref<GameObject>> Sides;
    /// One on-screen control set per scheme, by MainScript.Control (0 touch, 1 tilt, 2 wheel).
    std::vector<Ref<GameObject>> Controls;
    /// A second object per scheme, switched with `Controls` but in "MyControl" order when a
    /// scheme is chosen in the level (1 touch, 2 tilt, 0 wheel). No longer than `Controls`.
    std::vector<Ref<GameObject>> Controling;
    /// The five life icons; they go out from 4 down to 0.
    std::vector<Ref<GameObject>> Heart;
    /// 0: the level's music.
    std::vector<Ref<AudioSource>> Music;
    /// Effects: 0 warning obstacle, 3 life lost, 4 last life lost, 5 level complete; after those
    /// the vehicles' own sources, which voice their engines. Muted and unmuted together.
    std::vector<Ref<AudioSource>> Sound;
    /// Shows the level number to the player (levelno + 1).
    Ref<Text> Levelno;
    /// The level's controller: set by each set-up, replaced at each load, never cleared. Reads
    /// as absent once its scene is gone.
    static inline Ref<GamePlayScript> Instance;
    /// A right (or left) indicator prompt is armed; the indicator buttons answer it.
    bool RightIndi = false;
    bool LeftIndi = false;
    /// The level has a traffic (pedestrian) signal that the brake button releases.
    bool tsignal = false;
    bool psignal = false;
    /// Indicator prompts answered in this level.
    int Ins = 0;
    /// Traffic lights: 0 and 1 the signal's two states (0 off, 1 on when it clears), 2 the
    /// pedestrian light, switched off when a crossing clears.
    std::vector<Ref<GameObject>> lights;
    /// The instruction panel's text.
    Ref<Text> Instruction;
    /// The instruction texts, 0 to 8, by the rule that shows them.
    std::vector<std::string> Instructions;

    /// Starts the level set-up routine.
    void Start() override;
    /// The app leaves the screen while the level runs: the pause panel opens and game time
    /// stops, so nothing is crashed into while the player is away; coming back leaves it paused
    /// for the player to resume. No ads are shown for this pause: nobody is looking.
    void OnApplicationPause(bool paused) override;

    // --- level flow --------------------------------------------------------------------------
    /// Plays the completion sound, pays kLevelReward (the cash stops at the largest 32-bit
    /// value), marks the level done and shows the level-complete panel 3 s of game time later.
    /// No guard: every call does all of it.
    void Complete();
    /// Once per level: freezes game time, shows the fail panel and hides the vehicle.
    void Fail();
    /// Fail, after noting why the level failed for the driving report (when it is still running).
    void FailFor(LevelEnd why, float value = 0.0f);
    /// Shows the pause panel and freezes game time, so the countdown and the car stop behind it.
    void Pause();
    /// Hides the pause panel and sets the game-time scale back to 1.
    void resumee();
    /// Reloads the level scene with the same level (its set-up restores the time scale).
    void restart();
    /// The next level, or the main menu after the last one (levelno then stays).
    void next();
    /// The main menu.
    void Home();
    /// Asks the ads facade for a rewarded ad whose reward runs `skiping`; does nothing while
    /// the facade is absent.
    void SkipLevel();

    // --- driving controls ----------------------------------------------------------------
    /// Control schemes: touch buttons, tilt, steering wheel.
    void Touch();
    void tilt();
    void Steering();
    /// Answer an armed left (right) indicator prompt: free drag, instruction hidden, Ins + 1.
    void LeftIndicatorbtn();
    void RightIndicatorbtn();
    /// Hides the instruction panel and releases the level's traffic and pedestrian signals.
    void breakbtn();
    /// Starts the selected vehicle 1 s of game time later.
    void Engine();
    /// The selected vehicle's drag: 0.01, 2.5.
    void drag0();
    void drag1();
    /// Music and sound effects off or on; saved under "music" and "sounds".
    void musicoff();
    void musicon();
    void Souundsoff();
    void Soundson();

    // --- what the rule checks and the countdown use ---------------------------------------
    /// Element `index` of `Panel`, or nullptr after an error line.
    GameObject* PanelAt(int index) const;
    void SetPanelActive(int index, bool active) const;
    /// Whether Panel[index] is shown; false (after an error line) for an index outside it.
    bool IsPanelShown(int index) const;
    void SetLightActive(int index, bool active) const;
    void SetHeartActive(int index, bool active) const;
    /// Sets `Instruction` to `Instructions`[textIndex].
    void ShowInstruction(int textIndex) const;
    void PlaySound(int index) const;
    /// `Player`[MainScript._index], or nullptr after an error line.
    GameObject* SelectedVehicle() const;
    void SetSelectedVehicleDrag(float drag) const;

    // --- the driving report ---------------------------------------------------------------
    /// What the drive met so far; the rule checks note each rule point in it as it happens.
    DrivingRecord& Record() { return m_record; }
    /// The city's road surfaces, gathered once as the level is set up (the pavement is off them).
    const RoadArea& Roads() const { return m_roads; }
    /// The level's countdown, for the time the report shows (the active level's Timer calls it).
    void UseCountdown(Timer& countdown);
    /// The drive has ended: the level was completed or failed.
    bool DriveEnded() const { return m_driveEnded; }
    /// The report of this drive once the level has ended (completed or failed); else empty.
    const LevelReport& Report() const { return m_report; }

    /// Fields, operations and the static `Instance`.
    static void Describe(TypeBuilder<GamePlayScript>& t);

private:
    Routine SetUpLevel();
    Routine delayCom();
    Routine delayforsignal();
    Routine delayengine();
    /// The reward of SkipLevel: the next level (no cash, no "level" key), or the main menu
    /// after the last one.
    void skiping();

    void SwitchControls(int control, int myControl, int controling, MobileControlType type);
    void SetMusicVolume(float volume) const;
    void SetSoundVolume(float volume) const;
    CarController* SelectedCar() const;
    void SetActiveAt(const std::vector<Ref<GameObject>>& array, int index, std::string_view field,
                     bool active) const;

    /// The ads facade's shared instance, or nullptr while it is absent (every ad step of the
    /// level and its screen event are then skipped).
    AdsController* AdsFacade() const;
    /// The analytics handler's shared instance, or nullptr while it is absent.
    FirebaseAnalyticsHandler* AnalyticsHandler() const;
    /// Calls the facade's operation `operation` when the facade exists.
    void CallAds(void (AdsController::*operation)()) const;
    /// Logs the analytics event `name` when the analytics handler exists.
    void LogAnalyticsEvent(std::string_view name) const;
    /// The facade's rewarded ad with `skiping` of this controller as the reward.
    void ShowRewardedSkip();
    /// Interstitial, then the banners of the pause, fail and complete panels.
    void ShowEndOfPlayAds() const;
    /// The top-left and medium-rectangle banners go.
    void HidePanelBanners() const;

    /// The first end of the drive: builds its report, offers it to the report store and logs it.
    void EndDrive(LevelEnd how);
    /// Shows the report over the complete or fail panel, when the scene has a report panel.
    void ShowReport() const;

    bool m_FailADS = false;  ///< true from the set-up until the first failure
    DrivingRecord m_record;
    RoadArea m_roads;
    Ref<Timer> m_countdown;
    LevelReport m_report;
    bool m_driveEnded = false;
};

}  // namespace rr
