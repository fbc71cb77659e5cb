#pragma once
// The whole game as a player goes through it from the app's first start, headless. Every step
// is a tap on a control the player can see (a button of the scene, by its scene id), made
// between frames while nothing covers the screen; the ads that the game shows on the way are
// watched and closed by the ad watcher, and the levels are driven by the autopilot.
//
//   1. Splash: the privacy notice is accepted (#accept) when it is shown; then the menu.
//   2. Every level in order, chosen in the menu: Play (#play), the garage's select (#selectButton),
//      Career (#careerButton), the level's button, Start (#startButton); the level driven; home
//      from the level-complete panel (#completeHomeButton). The level to skip is given up: the
//      car stands until the countdown fails the level, and the fail panel's skip button
//      (#skipButton) shows a rewarded ad whose reward moves the game on to the next level, which
//      is driven in the same visit. A level that fails otherwise is left by the fail panel's home
//      button (#failHomeButton), and the tour goes on while the next level can be chosen.
//   3. The garage: the player browses to the vehicle to buy with the arrows (#leftArrow,
//      #rightArrow, the shorter way round), buys it (#buyButton, then #boughtOk), selects it and
//      drives the skipped level with it (the first level when none was skipped), then goes home.
//
// A step that cannot be done (a control that never shows, a scene that never comes) ends the
// tour with the reason in the report.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autopilot/AdWatcher.hpp"
#include "app/autopilot/Autopilot.hpp"
#include "app/autopilot/LevelResult.hpp"
#include "app/autopilot/TourReport.hpp"
#include "platform/engine/base/Ref.hpp"

namespace rr {

class Engine;
class GameObject;
class GamePlayScript;
class MainScript;

struct TourSettings {
    /// The level given up and skipped by a rewarded ad, as levels are shown (1 = the first);
    /// 0 skips none.
    int skipLevel = 4;
    /// The garage vehicle bought with the cash earned once every level has been played, as the
    /// garage numbers them.
    int garageVehicle = 3;
    AutopilotSettings pilot;
    AdWatcherSettings ads;
};

/// Who hears of the tour's progress as it goes; either may be empty.
struct TourListener {
    /// Each level's result, as soon as the level is over.
    std::function<void(const LevelResult&)> level;
    /// The garage visit, once the vehicle is bought (or found owned) and on display.
    std::function<void(const GarageVisit&)> garage;
};

class GameTour {
public:
    GameTour(Engine& engine, TourSettings settings, TourListener listener = {});

    /// Boots the app at its first scene (the engine must have read its build list) and plays
    /// the tour; returns what it did.
    TourReport Run();

    const AdWatcher& Ads() const { return m_ads; }
    /// What the tour has done so far (the level and vehicle counts once the menu has come).
    const TourReport& Progress() const { return m_report; }

private:
    // --- the tour's steps; each false (with the report's failure set) when it cannot be done ---
    /// Loads the app's first scene.
    bool Boot();
    bool PassSplash();
    /// Counts the menu's levels and the garage's vehicles into the report and checks the
    /// settings' skipped level and garage vehicle against them.
    bool ReadMenu();
    /// Every level in order, the one to skip given up and skipped by a rewarded ad.
    bool PlayEveryLevel();
    /// With the cash earned: the garage vehicle bought and driven on the level that was skipped
    /// (the first when none was).
    bool DriveBoughtVehicle();
    /// Home screen to the level scene with level `levelno` chosen.
    bool StartLevel(int levelno);
    bool OpenGarage();
    bool BuyInGarage();
    /// From the garage, through the mode and level screens, to the level scene.
    bool ChooseLevel(int levelno);
    /// Drives the level scene now loading or loaded, as the autopilot plays it.
    LevelResult Drive(bool giveUp);
    /// On the fail panel of level `levelno`: the skip button, its rewarded ad watched to the
    /// reward, until the level scene has gone. `level` is the failed level's controller.
    bool SkipByRewardedAd(const Ref<GamePlayScript>& level, int levelno);
    /// Skips level `levelno`, given up and failed as `result` says, and reports it with whether
    /// the skip worked.
    bool SkipGivenUpLevel(LevelResult result, int levelno);
    /// Reports the drive of level `levelno`, then leaves its panel for the menu; a drive that
    /// was neither finished nor failed in time ends the tour.
    bool LeaveLevel(LevelResult result, int levelno);
    /// A panel's home button (by id), then the menu.
    bool GoHome(std::string_view homeButton);
    void Report(LevelResult result);

    // --- the player's hands ---------------------------------------------------------------
    /// Looks at the screen (ads, consent) and does what the player does about it; true while
    /// something covers it.
    bool LookAtScreen();
    /// Runs frames, the player looking at the screen before each, until `done` holds; false
    /// after `realSeconds` of real time or when the app quits.
    bool WaitUntil(double realSeconds, const std::function<bool()>& done);
    /// As above; on false the tour stops, having waited for `what`.
    bool WaitUntil(std::string_view what, double realSeconds, const std::function<bool()>& done);
    /// Waits for the screen to be clear and `target` to be shown and interactable, taps it, and
    /// lets a moment pass.
    bool Tap(const Ref<GameObject>& target, std::string_view what);
    /// Taps the object of the active scene with the scene id `id`.
    bool Tap(std::string_view id);
    /// Runs frames until the scene of build index `buildIndex` is active and has run its first
    /// frame.
    bool WaitForScene(int buildIndex, std::string_view name);
    /// The active scene's object with the scene id `id`, or nullptr.
    GameObject* Find(std::string_view id) const;
    /// The menu's controller, or nullptr outside the menu.
    MainScript* Menu() const;
    bool Stop(std::string why);

    Engine& m_engine;
    TourSettings m_settings;
    TourListener m_listener;
    AdWatcher m_ads;
    bool m_covered = false;       // something covered the screen at the last look
    Ref<GamePlayScript> m_level;  // the controller of the level last driven
    TourReport m_report;
};

}  // namespace rr
