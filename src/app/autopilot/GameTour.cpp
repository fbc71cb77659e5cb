/*
 * Plays through the whole app as a player would: splash, menu, each level by way of the garage,
 * and last a drive with the garage vehicle. One level can be given up on purpose and skipped with
 * a rewarded ad. Run chains steps that return false to end the tour, and Stop records the first
 * reason in the report. Each frame is run only after LookAtScreen has dealt with ads and consent
 * forms; it also refreshes m_covered, which holds taps back while something covers the screen.
 */
#include "app/autopilot/GameTour.hpp"

#include <algorithm>
#include <cstdio>

#include "frontend/MainScript.hpp"
#include "level/GamePlayScript.hpp"
#include "level/Player.hpp"
#include "level/Timer.hpp"
#include "platform/adsdk/AdNetwork.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/PlayerPrefs.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "state/PreferenceKeys.hpp"
#include "state/Scenes.hpp"
#include "state/Selection.hpp"

namespace rr {
namespace {

/// Real seconds a tap takes before the next one can follow.
constexpr double kTapSeconds = 0.25;
/// Real seconds a control may take to show (the garage hides its buttons for 1.5 s of game time
/// after each change of vehicle) before the tour gives up on it.
constexpr double kControlWaitSeconds = 8.0;
/// Real seconds a scene may take to come (the menu's level start waits 3 s of game time).
constexpr double kSceneWaitSeconds = 15.0;
/// Taps of the skip button, a second of real time apart, before the tour gives up on its ad
/// (a tap finds no rewarded ad ready while one is still loading).
constexpr int kSkipTaps = 5;
constexpr double kSkipRetrySeconds = 1.0;
/// Real seconds from the skip's rewarded ad on screen to the level scene gone.
constexpr double kSkipWaitSeconds = 15.0;

/// Game seconds past a level's countdown (or, without one, in all) before it counts as stuck.
constexpr double kStuckAfterLimit = 15.0;
// Also sets the frame limit in GameTour::Drive, which ends a drive whose game time stands still.
constexpr double kStuckWithoutLimit = 900.0;
/// Frames within which the level's set-up must have given the autopilot a level and a vehicle.
constexpr std::uint64_t kSetUpFrames = 60;

/// Tags of the trigger volumes that the rule checks hide as the vehicle passes through them.
constexpr std::string_view kRulePointTags[] = {"Indi",      "IndiOff",       "IndiCheck",
                                               "Diversion", "Trafficsignal", "Pedestrain"};

/// The rule points of `level` still shown: those the drive did not pass through.
void FindMissed(const GameObject& level, std::vector<std::string>& missed) {
    // Searches the whole tree, below rule points too, and adds to the caller's list.
    for (std::size_t i = 0; i < level.ChildCount(); ++i) {
        const GameObject* child = level.Child(i);
        if (!child) continue;
        const bool rulePoint = std::find(std::begin(kRulePointTags), std::end(kRulePointTags),
                                         child->Tag()) != std::end(kRulePointTags);
        // ActiveSelf reads the point's own flag, so a point under a hidden parent is not mistaken
        // for one that was passed.
        if (rulePoint && child->ActiveSelf()) {
            // Positions are rounded to whole units, giving entries such as "Indi at (12, -3)".
            char where[64];
            std::snprintf(where, sizeof where, " at (%.0f, %.0f)", static_cast<double>(child->Position().x),
                          static_cast<double>(child->Position().y));
            missed.push_back(child->Tag() + where);
        }
        FindMissed(*child, missed);
    }
}

// An empty reference counts as hidden, which lets callers pass panels the menu may not have.
bool Shown(const Ref<GameObject>& object) {
    const GameObject* o = object.Get();
    return o && o->ActiveInHierarchy();
}

bool Over(Autopilot::State state) {
    return state == Autopilot::State::Completed || state == Autopilot::State::Failed;
}

// Level indices start at 0 but are reported from 1, so index 0 reads "level 1".
std::string LevelName(int levelno) {
    return "level " + std::to_string(levelno + 1);
}

}  // namespace

GameTour::GameTour(Engine& engine, TourSettings settings, TourListener listener)
    : m_engine(engine), m_settings(settings), m_listener(std::move(listener)), m_ads(settings.ads) {}

// --- the tour -----------------------------------------------------------------------------------

TourReport GameTour::Run() {
    m_report = {};
    m_report.skipLevel = m_settings.skipLevel;
    // The first step to return false ends the tour. The report is returned either way, with the
    // levels played so far.
    if (Boot() && PassSplash() && ReadMenu() && PlayEveryLevel()) DriveBoughtVehicle();
    return m_report;
}

bool GameTour::Boot() {
    const Status loaded = m_engine.LoadSceneNow(scenes::kSplash);
    return loaded || Stop("the app's first scene cannot be loaded: " + loaded.Error());
}

// Checks the settings against what the menu offers before any level is played, so a wrong number
// fails at once and not after a long tour.
bool GameTour::ReadMenu() {
    const MainScript* menu = Menu();
    if (!menu) return Stop("the main menu has no MainScript");
    const int levelCount = static_cast<int>(menu->levelbutton.size());
    m_report.levelCount = levelCount;
    if (levelCount == 0) return Stop("the main menu has no level buttons");
    // Counted from 1, with 0 for skipping no level.
    if (m_settings.skipLevel < 0 || m_settings.skipLevel > levelCount)
        return Stop("there is no level " + std::to_string(m_settings.skipLevel) + " to skip; the menu has " +
                    std::to_string(levelCount));
    // The shorter list decides, so that each counted vehicle has both a model slot and a price.
    const int vehicles = static_cast<int>(std::min(menu->Vehicle.size(), menu->VehiclePrice.size()));
    m_report.vehicleCount = vehicles;
    // Counted from 0, unlike skipLevel.
    if (m_settings.garageVehicle < 0 || m_settings.garageVehicle >= vehicles)
        return Stop("the garage has no vehicle " + std::to_string(m_settings.garageVehicle) + "; it has " +
                    std::to_string(vehicles));
    return true;
}

bool GameTour::PlayEveryLevel() {
    for (int levelno = 0; levelno < m_report.levelCount; ++levelno) {
        if (!StartLevel(levelno)) return false;
        // The setting counts from 1 and the loop from 0: skipLevel 3 gives up index 2.
        const bool giveUp = levelno + 1 == m_settings.skipLevel;
        LevelResult result = Drive(giveUp);
        // Only a given-up level that ended without completing can be skipped. One that timed out
        // goes to LeaveLevel, which stops the tour.
        if (giveUp && !result.completed && !result.timedOut) {
            if (!SkipGivenUpLevel(std::move(result), levelno)) return false;
            // The reward moved the game on: to the next level, or after the last one to the menu.
            const Scene* scene = m_engine.ActiveScene();
            // Back in the menu there is no level to drive, so the loop goes on from there; after
            // the last level it simply ends.
            if (scene && scene->BuildIndex() == scenes::kMainMenu) continue;
            // The next level is already loaded and is driven without passing through the menu.
            // With index 2 skipped, index 3 is driven here and the loop continues at 4.
            ++levelno;
            result = Drive(false);
        }
        // Each round has to end in the main menu, because StartLevel begins by tapping there.
        if (!LeaveLevel(std::move(result), levelno)) return false;
    }
    return true;
}

bool GameTour::DriveBoughtVehicle() {
    // Drives the level that was given up earlier, or the first one if none was. With skipLevel 3
    // this is index 2.
    const int garageLevel = m_settings.skipLevel > 0 ? m_settings.skipLevel - 1 : 0;
    // The order matters: the vehicle is picked and bought in the garage before ChooseLevel taps on
    // to the level list.
    if (!OpenGarage() || !BuyInGarage() || !ChooseLevel(garageLevel)) return false;
    return LeaveLevel(Drive(false), garageLevel);
}

bool GameTour::SkipGivenUpLevel(LevelResult result, int levelno) {
    // A copy of the reference that Drive left in m_level. It turns empty when the level scene
    // goes, which is how the skip is recognised.
    const Ref<GamePlayScript> failed = m_level;
    result.skipped = SkipByRewardedAd(failed, levelno);
    // Read before the result is moved into the report. The result is reported even when the skip
    // fails.
    const bool skipped = result.skipped;
    Report(std::move(result));
    return skipped;
}

bool GameTour::LeaveLevel(LevelResult result, int levelno) {
    // Both flags are copied first, since Report takes the result over.
    const bool completed = result.completed;
    const bool timedOut = result.timedOut;
    Report(std::move(result));
    // A stuck level ends the tour here, after it has been reported; the home buttons below are for
    // a level that was completed or failed.
    if (timedOut) return Stop(LevelName(levelno) + " was neither finished nor failed in time");
    return GoHome(completed ? "completeHomeButton" : "failHomeButton");
}

bool GameTour::PassSplash() {
    // The splash scene starts in its first frame; on a first run it shows the privacy notice.
    LookAtScreen();
    m_engine.RunFrame();
    if (const GameObject* accept = Find("accept"); accept && accept->ActiveInHierarchy())
        if (!Tap("accept")) return false;
    return WaitForScene(scenes::kMainMenu, "main menu");
}

bool GameTour::StartLevel(int levelno) {
    return OpenGarage() && ChooseLevel(levelno);
}

bool GameTour::OpenGarage() {
    return Tap("play");
}

// Brings the wanted vehicle up with the arrows, buys it unless it is owned or free, and records
// the cash before and after.
bool GameTour::BuyInGarage() {
    const MainScript* menu = Menu();
    if (!menu) return Stop("the garage: no MainScript in the menu");
    const int count = static_cast<int>(std::min(menu->Vehicle.size(), menu->VehiclePrice.size()));
    const int target = m_settings.garageVehicle;
    if (target < 0 || target >= count)
        return Stop("the garage has no vehicle " + std::to_string(target) + "; it has " +
                    std::to_string(count));
    // Refers to the entry in the report itself, so the fields filled so far remain there if a
    // later step stops the tour.
    GarageVisit& visit = m_report.garage;
    visit.vehicle = target;
    if (const GameObject* model = menu->Vehicle[static_cast<std::size_t>(target)].Get())
        visit.name = model->Name();
    visit.price = menu->VehiclePrice[static_cast<std::size_t>(target)];
    // A menu without this panel gives an empty reference, which Shown reads as hidden.
    const Ref<GameObject> boughtPanel = menu->Panel.size() > MainScript::kBoughtPanel
                                            ? menu->Panel[MainScript::kBoughtPanel]
                                            : Ref<GameObject>();
    const Ref<GameObject> noCashPanel = menu->Panel.size() > MainScript::kNoCashPanel
                                            ? menu->Panel[MainScript::kNoCashPanel]
                                            : Ref<GameObject>();

    // The arrows wrap round; the player takes the shorter way.
    for (int taps = 0; Selection::Current()._index != target; ++taps) {
        // Going once round takes at most count taps; needing more means the arrows do not reach
        // the target.
        if (taps >= count)
            return Stop("the garage: the arrows never brought vehicle " + std::to_string(target));
        // Adding count keeps the remainder from going negative. With 5 vehicles, from 0 to 4 is 4
        // steps right and (0 - 4 + 5) % 5 = 1 step left, so the left arrow is tapped. A tie goes
        // right.
        const int right = (target - Selection::Current()._index + count) % count;
        const int left = (Selection::Current()._index - target + count) % count;
        if (!Tap(left < right ? "leftArrow" : "rightArrow")) return false;
    }

    // Must be read before the purchase changes the stored total.
    visit.cashBefore = PlayerPrefs::GetInt(prefs::kTotalCash);
    const bool owned = PlayerPrefs::GetInt(prefs::VehicleKey(target)) == 1 || visit.price == 0;
    if (!owned) {
        if (!Tap("buyButton")) return false;
        // Tap has already run frames after the click, so the answer has had time to appear. Being
        // short of cash is tested first because it gives the more exact reason.
        if (Shown(noCashPanel))
            return Stop("the garage: cash " + std::to_string(visit.cashBefore) + " is short of the " +
                        std::to_string(visit.price) + " that the " + visit.name + " costs");
        if (!Shown(boughtPanel)) return Stop("the garage: buying the " + visit.name + " showed no answer");
        if (!Tap("boughtOk")) return false;
        visit.bought = true;
    }
    visit.cashAfter = PlayerPrefs::GetInt(prefs::kTotalCash);
    // Set last, so a visit cut short by a failure is not marked as done.
    visit.done = true;
    if (m_listener.garage) m_listener.garage(visit);
    return true;
}

bool GameTour::ChooseLevel(int levelno) {
    if (!Tap("selectButton") || !Tap("careerButton")) return false;
    const MainScript* menu = Menu();
    // Guards the index used below; the taps above ran frames, so the menu is looked up afresh
    // after them.
    if (!menu || levelno < 0 || static_cast<std::size_t>(levelno) >= menu->levelbutton.size())
        return Stop("the menu has no button for " + LevelName(levelno));
    const Ref<GameObject> button = menu->levelbutton[static_cast<std::size_t>(levelno)];
    // Tapped by reference, as the button comes from the menu's list and not from an id. One that
    // never becomes tappable ends the tour after the control wait.
    if (!Tap(button, "the menu's button for " + LevelName(levelno) + " (is the level locked?)")) return false;
    if (!Tap("startButton")) return false;
    return WaitForScene(scenes::kGamePlay, "level");
}

// Plays the level now loaded with a fresh autopilot until it is over, the app quits or a limit is
// passed, then gathers the result. It leaves the level on screen for the caller to skip or leave.
LevelResult GameTour::Drive(bool giveUp) {
    AutopilotSettings settings = m_settings.pilot;
    settings.giveUp = giveUp;
    Autopilot pilot(settings);
    const double begun = m_engine.Clock().gameTime;
    const std::uint64_t firstFrame = m_engine.Clock().frameCount;
    // At 60 frames a second this is about 54,000 frames. Game time alone could not end the loop if
    // the time scale were 0.
    const auto frameCap = static_cast<std::uint64_t>(kStuckWithoutLimit / m_engine.Settings().frameSeconds);
    std::uint64_t clearFrames = 0;  // frames begun with nothing covering the screen
    bool stuck = false;
    while (!Over(pilot.GetState()) && !m_engine.QuitRequested()) {
        // Nothing can be driven, nor even looked at, while an ad covers the screen.
        if (!LookAtScreen()) {
            pilot.Act();
            ++clearFrames;
        }
        m_engine.RunFrame();
        // Asked for again each frame, since the autopilot has no countdown until it has bound to
        // the level.
        const Timer* countdown = pilot.Countdown();
        const double allowed =
            countdown ? static_cast<double>(countdown->startTime) + kStuckAfterLimit : kStuckWithoutLimit;
        const std::uint64_t frames = m_engine.Clock().frameCount - firstFrame;
        // Any of three limits ends the drive: game time (a 120 s countdown allows 135 s), the
        // frame cap, or no level found after 60 clear frames. The last counts clear frames because
        // the autopilot can bind only when Act is called, which covered frames leave out.
        if (m_engine.Clock().gameTime - begun > allowed || frames > frameCap ||
            (clearFrames > kSetUpFrames && !pilot.Game())) {
            stuck = true;
            break;
        }
    }
    pilot.Act();  // sees the panel that the last frame showed

    LevelResult result;
    result.level = Selection::Current().levelno + 1;
    result.vehicle = Selection::Current()._index;
    result.completed = pilot.GetState() == Autopilot::State::Completed;
    result.timedOut = stuck;
    if (const Timer* countdown = pilot.Countdown()) {
        result.timeLimit = countdown->startTime;
        // A 120 s countdown with 45 s remaining gives 75 s used.
        result.timeUsed = countdown->startTime - countdown->TimeRemaining();
    }
    result.livesAtStart = Player::kLives;
    if (const Player* rules = pilot.Rules()) result.lives = rules->LivesLeft();
    result.cash = PlayerPrefs::GetInt(prefs::kTotalCash);
    result.warnings = pilot.Warnings();
    // Missed points are gathered only for a completed level; a failed drive leaves points behind
    // merely because it ended early.
    if (const GamePlayScript* game = pilot.Game(); game && result.completed) {
        const int levelno = Selection::Current().levelno;
        if (levelno >= 0 && static_cast<std::size_t>(levelno) < game->Levels.size())
            if (const GameObject* level = game->Levels[static_cast<std::size_t>(levelno)].Get())
                FindMissed(*level, result.missed);
    }
    if (const GamePlayScript* game = pilot.Game(); game && !game->Report().reason.empty())
        result.report = game->Report().Line();
    // Kept for SkipGivenUpLevel, which watches it to see the level go.
    m_level = pilot.Game();
    return result;
}

// Works in two stages: tap until an ad appears or the level goes, then wait for the level to go.
// The waiting itself watches and closes the ad, through LookAtScreen.
bool GameTour::SkipByRewardedAd(const Ref<GamePlayScript>& level, int levelno) {
    const auto rewardedSeen = [this] {
        return m_ads.Seen(AdFormat::Rewarded) + m_ads.Seen(AdFormat::RewardedInterstitial);
    };
    // A tap finds no ad while the rewarded one is still loading; the player taps again a moment later.
    for (int tap = 0;; ++tap) {
        if (tap == kSkipTaps)
            return Stop(LevelName(levelno) + ": the skip button showed no rewarded ad in " +
                        std::to_string(kSkipTaps) + " taps");
        // The counts run over the whole tour, so only a rise since this tap shows that it brought
        // up an ad.
        const int before = rewardedSeen();
        if (!Tap("skipButton")) return false;
        // The result is ignored on purpose: running out of time here just means tapping again.
        WaitUntil(kSkipRetrySeconds, [&] { return rewardedSeen() > before || !level.Get(); });
        if (rewardedSeen() > before || !level.Get()) break;
    }
    return WaitUntil("the skip's rewarded ad to move on from " + LevelName(levelno), kSkipWaitSeconds,
                     [&] { return !level.Get(); });
}

bool GameTour::GoHome(std::string_view homeButton) {
    return Tap(homeButton) && WaitForScene(scenes::kMainMenu, "main menu");
}

void GameTour::Report(LevelResult result) {
    // Stored first, so the listener is given the entry as it stands in the report.
    m_report.levels.push_back(std::move(result));
    if (m_listener.level) m_listener.level(m_report.levels.back());
}

// --- the player's hands -------------------------------------------------------------------------

bool GameTour::LookAtScreen() {
    AdNetwork* network = AdNetwork::Current("Autoplay");
    // Without a network nothing counts as covering the screen. Real time is passed on because ads
    // must run their course while game time is stopped.
    m_covered = network && m_ads.Act(*network, m_engine.Clock().realTime);
    return m_covered;
}

// Runs frames until `done` holds, the app quits or the time is up. It records no failure, so
// callers can use it for waits that are allowed to run out.
bool GameTour::WaitUntil(double realSeconds, const std::function<bool()>& done) {
    const double until = m_engine.Clock().realTime + realSeconds;
    for (;;) {
        // Comes before the test because a condition may read m_covered, as the one in Tap does.
        LookAtScreen();
        // Tested ahead of the deadline, so a condition met in the last frame still counts, and one
        // that already holds costs no frame.
        if (done()) return true;
        if (m_engine.QuitRequested() || m_engine.Clock().realTime >= until) return false;
        m_engine.RunFrame();
    }
}

// The same wait, but running out of time or quitting is a failure and is recorded with what was
// awaited.
bool GameTour::WaitUntil(std::string_view what, double realSeconds, const std::function<bool()>& done) {
    if (WaitUntil(realSeconds, done)) return true;
    if (m_engine.QuitRequested()) return Stop("the app quit while the tour waited for " + std::string(what));
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.0f s", realSeconds);
    return Stop("waited " + std::string(seconds) + " of real time for " + std::string(what));
}

bool GameTour::Tap(const Ref<GameObject>& target, std::string_view what) {
    // Looked up anew at each test, since the object can vanish or its button be disabled while
    // frames run.
    const auto button = [&target]() -> Button* {
        GameObject* object = target.Get();
        Button* found = object ? object->GetComponent<Button>() : nullptr;
        return found && found->IsActiveAndEnabled() && found->interactable ? found : nullptr;
    };
    if (!WaitUntil(std::string(what) + " to be shown and free to tap", kControlWaitSeconds,
                   [&] { return !m_covered && button(); }))
        return false;
    // Needs no null check: the wait succeeded on this same lookup and no frame has run since.
    button()->Click();
    const double until = m_engine.Clock().realTime + kTapSeconds;
    // Lets the app react before the caller looks at the outcome; panels and scene changes are
    // checked right after a tap.
    while (m_engine.Clock().realTime < until && !m_engine.QuitRequested()) {
        LookAtScreen();
        m_engine.RunFrame();
    }
    return true;
}

bool GameTour::Tap(std::string_view id) {
    const Scene* scene = m_engine.ActiveScene();
    const std::string what = "#" + std::string(id) + " of the " + (scene ? scene->Name() : "no") + " scene";
    GameObject* object = Find(id);
    // An id missing from the active scene fails at once. Only an object that exists is given time
    // to become tappable.
    if (!object) return Stop("there is no " + what + " to tap");
    return Tap(Ref<GameObject>(object), what);
}

// On success the scene has also run one frame, so callers can use what its components set up at
// their start.
bool GameTour::WaitForScene(int buildIndex, std::string_view name) {
    if (!WaitUntil("the " + std::string(name) + " scene", kSceneWaitSeconds, [&] {
            const Scene* scene = m_engine.ActiveScene();
            return scene && scene->BuildIndex() == buildIndex;
        }))
        return false;
    // Its first frame: the scene's components start.
    LookAtScreen();
    m_engine.RunFrame();
    return true;
}

GameObject* GameTour::Find(std::string_view id) const {
    const Scene* scene = m_engine.ActiveScene();
    return scene ? scene->FindById(id) : nullptr;
}

// Gives null outside the main menu. Callers look it up again when they need it and do not hold it
// across scene changes.
MainScript* GameTour::Menu() const {
    const Scene* scene = m_engine.ActiveScene();
    if (!scene || scene->BuildIndex() != scenes::kMainMenu) return nullptr;
    for (const auto& root : scene->Roots())
        if (MainScript* menu = root->GetComponentInChildren<MainScript>()) return menu;
    return nullptr;
}

bool GameTour::Stop(std::string why) {
    // Only the first reason is kept, as later failures tend to follow from it. The constant false
    // lets callers write the reason and the return in one statement.
    if (m_report.failure.empty()) m_report.failure = std::move(why);
    return false;
}

}  // namespace rr
