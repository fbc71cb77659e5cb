/*
 * Runs one level scene from set-up to its end: it places the chosen vehicle, switches panels and
 * controls, answers the driving buttons, and handles pausing, completing, failing and moving on.
 * The choices come from Selection::Current(), which outlives a scene load, so changing levelno and
 * reloading the scene is how a level is changed. Waiting steps are coroutines. Both endings go
 * through EndDrive, which builds the report once, and ShowReport hands that report to the panel.
 * Scene objects are reached through SceneArrayAt, and callers allow for a null result.
 */
#include "level/GamePlayScript.hpp"

#include <algorithm>
#include <climits>

#include "ads/AdsController.hpp"
#include "analytics/FirebaseAnalyticsHandler.hpp"
#include "level/DrivingHelp.hpp"
#include "level/InstructionTexts.hpp"
#include "level/Player.hpp"
#include "level/ReportPanel.hpp"
#include "level/Timer.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Application.hpp"
#include "platform/engine/core/Callback.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/PlayerPrefs.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/SceneArray.hpp"
#include "platform/engine/core/SceneManager.hpp"
#include "platform/engine/core/Time.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/Rigidbody.hpp"
#include "state/PreferenceKeys.hpp"
#include "state/ReportStore.hpp"
#include "state/Scenes.hpp"
#include "state/Selection.hpp"

namespace rr {
namespace {

// Names this class in its log messages and in the SceneArrayAt lookups.
constexpr std::string_view kOwner = "GamePlayScript";

/// Whether `levelno` has a level after it in an array of `count` levels.
bool HasNextLevel(int levelno, std::size_t count) {
    // The count is made signed before the subtraction, so an empty array gives -1 and not a huge
    // unsigned number. With 10 levels, levelno 8 has a next level (8 < 9) and 9 has none.
    return static_cast<long long>(levelno) < static_cast<long long>(count) - 1;
}

}  // namespace

void GamePlayScript::Start() {
    StartCoroutine(SetUpLevel());
}

Routine GamePlayScript::SetUpLevel() {
    Instance = this;
    // Set while the level can still be failed; Fail clears it, so one scene fails at most once.
    m_FailADS = true;
    m_record.Begin();
    m_driveEnded = false;
    if (const Scene* scene = GetGameObject().GetScene()) m_roads = RoadArea::Of(*scene);
    if (Levelno) Levelno->text = std::to_string(static_cast<long long>(Selection::Current().levelno) + 1);
    // Pause and Fail leave the time scale at 0 and restart() reloads without changing it, so it
    // has to be put back here before the timed waits below.
    Time::SetTimeScale(1.0f);
    if (CarController* car = SelectedCar()) car->SetSpeed(0.0f);
    Application::SetScreenNeverSleep(true);

    const int music = PlayerPrefs::GetInt(prefs::kMusic);
    // The stored value is an "off" flag: 0 means audible and 1 means muted, as musicoff and
    // musicon write it. The sounds preference below works the same way.
    if (music == 0) SetMusicVolume(kMusicVolume);
    if (music == 1) SetMusicVolume(0.0f);
    const int sounds = PlayerPrefs::GetInt(prefs::kSounds);
    if (sounds == 0) SetSoundVolume(kSoundVolume);
    if (sounds == 1) SetSoundVolume(0.0f);

    SetActiveAt(Controls, Selection::Current().Control, "Controls", true);
    SetActiveAt(Controling, Selection::Current().Control, "Controling", true);
    SetActiveAt(Levels, Selection::Current().levelno, "Levels", true);
    GameObject* vehicle = SelectedVehicle();
    if (vehicle) vehicle->SetActive(true);
    // The start position is looked up by level, not by vehicle, so whichever vehicle was chosen is
    // moved to the same spot and heading.
    if (GameObject* start = SceneArrayAt(Startpos, Selection::Current().levelno, kOwner, "Startpos");
        start && vehicle) {
        vehicle->SetPosition(start->Position());
        vehicle->SetRotation(start->Rotation());
    }

    if (AdsFacade()) {
        LogAnalyticsEvent("GamePlay");
        CallAds(&AdsController::HideBanner_Top);
    }

    co_await WaitForSeconds{0.1f};
    // Hidden until the engine is started; delayengine shows the same entry again.
    SetActiveAt(Sides, Selection::Current().CSides, "Sides", false);
    co_await WaitForSeconds{kOpeningSeconds};
    SetPanelActive(kOpeningPanel, false);
    SetPanelActive(kDrivingPanel, true);
}

// --- level flow ---------------------------------------------------------------------------------

void GamePlayScript::Complete() {
    PlaySound(kCompleteSound);
    // The sum is made in long long and capped at INT_MAX, so a nearly full balance stays at the
    // maximum instead of overflowing into a negative one.
    const long long cash = static_cast<long long>(PlayerPrefs::GetInt(prefs::kTotalCash)) + kLevelReward;
    PlayerPrefs::SetInt(prefs::kTotalCash, static_cast<int>(std::min<long long>(cash, INT_MAX)));
    PlayerPrefs::SetInt(prefs::LevelKey(Selection::Current().levelno), 1);
    // The drive is closed here and not after delayCom's wait, so the report's time is the time at
    // the finish and does not include the 3 seconds before the panel.
    EndDrive(LevelEnd::Completed);
    StartCoroutine(delayCom());
}

Routine GamePlayScript::delayCom() {
    // Game time keeps running during this wait and m_FailADS is still set, so a failure can still
    // arrive after the finish; FailFor deals with that case.
    co_await WaitForSeconds{3.0f};
    ShowEndOfPlayAds();
    SetPanelActive(kCompletePanel, true);
    ShowReport();
}

void GamePlayScript::Fail() {
    if (!m_FailADS) return;
    m_FailADS = false;
    // When FailFor has already recorded a cause, the record ignores this general Failed, since its
    // first ending counts. Called directly, Fail leaves Failed as the ending, and the report gets
    // no closing row.
    EndDrive(LevelEnd::Failed);
    Time::SetTimeScale(0.0f);
    SetPanelActive(kFailPanel, true);
    ShowReport();
    if (GameObject* vehicle = SelectedVehicle()) vehicle->SetActive(false);
    ShowEndOfPlayAds();
}

void GamePlayScript::FailFor(LevelEnd why, float value) {
    // The cause has to be in the record before Fail runs, because EndDrive builds the report
    // there. For example, a speeding failure is recorded as Speeding with its speed, and the
    // Failed that follows changes nothing.
    if (m_FailADS) m_record.End(why, value);
    // A level completed and then failed (the speed still over the limit past the finish): the
    // completion stands and is kept, and the fail panel's report says what came after it.
    if (m_FailADS && m_driveEnded && m_report.completed) {
        // Only m_report is changed: the record stays Completed, and EndDrive returns early on its
        // second call, so the report is neither rebuilt nor offered to the store again.
        m_report.reason = "Level complete, then failed";
        if (std::optional<ReportRow> after = DrivingRecord::EndRow(why, value))
            m_report.rows.push_back(*after);
    }
    Fail();
}

// --- the driving report --------------------------------------------------------------------------

void GamePlayScript::UseCountdown(Timer& countdown) {
    // Kept for EndDrive, which reads the start and remaining time from it; without a countdown
    // both reported times are 0.
    m_countdown = &countdown;
}

void GamePlayScript::EndDrive(LevelEnd how) {
    // Whichever of Complete and Fail comes first builds the report; a later call leaves it as it
    // is.
    if (m_driveEnded) return;
    m_driveEnded = true;
    m_record.End(how);
    const Timer* countdown = m_countdown.Get();
    const float limit = countdown ? countdown->startTime : 0.0f;
    // Time used is what has gone from the countdown: a start of 60 s with 12.5 s remaining gives
    // 47.5 s.
    const float used = countdown ? limit - countdown->TimeRemaining() : 0.0f;
    const GameObject* vehicle = SelectedVehicle();
    // The rr:: is needed because this class's own Player, the vehicle array, hides the component
    // type of that name.
    const rr::Player* rules = vehicle ? vehicle->GetComponent<rr::Player>() : nullptr;
    m_report = m_record.Build(Selection::Current().levelno, used, limit, rules ? rules->LivesLeft() : 0);
    ReportStore::Of(Engine::Current()).Offer(m_report);
    Log::Info("Driving report: " + m_report.Line());
}

void GamePlayScript::ShowReport() const {
    if (ReportPanel* panel = ReportPanel::Instance.Get()) panel->Show(m_report);
}

void GamePlayScript::Pause() {
    SetPanelActive(kPausePanel, true);
    // A pause must pause: with game time frozen the countdown, the routines and the car all hold
    // behind the panel, and a paused player cannot lose the level by time.
    Time::SetTimeScale(0.0f);
    ShowEndOfPlayAds();
    if (DrivingHelp* help = DrivingHelp::Instance.Get()) help->OnPaused(true);
}

void GamePlayScript::OnApplicationPause(bool paused) {
    // Without the time scale test, leaving the app on a frozen screen would open the pause panel,
    // and resumee would then set a stopped level running.
    if (!paused || Time::TimeScale() == 0.0f) return;  // already paused, failed or frozen
    // The complete panel is shown with game time still running, so the time scale test alone would
    // not catch it. Unlike Pause, this path shows no ads.
    for (const int shown : {kPausePanel, kFailPanel, kCompletePanel})
        if (IsPanelShown(shown)) return;
    SetPanelActive(kPausePanel, true);
    Time::SetTimeScale(0.0f);
    if (DrivingHelp* help = DrivingHelp::Instance.Get()) help->OnPaused(true);
}

void GamePlayScript::resumee() {
    Time::SetTimeScale(1.0f);
    SetPanelActive(kPausePanel, false);
    HidePanelBanners();
    if (DrivingHelp* help = DrivingHelp::Instance.Get()) help->OnPaused(false);
}

void GamePlayScript::restart() {
    // levelno is left alone, so the reloaded scene sets up the same level; SetUpLevel restores the
    // time scale.
    SceneManager::LoadScene(SceneManager::ActiveSceneBuildIndex());
    HidePanelBanners();
}

void GamePlayScript::next() {
    Time::SetTimeScale(1.0f);
    if (HasNextLevel(Selection::Current().levelno, Levels.size())) {
        // Must be raised before the load, because the new scene's SetUpLevel picks the level, its
        // start position and its number from it. After the last level the main menu is loaded and
        // levelno stays as it was.
        ++Selection::Current().levelno;
        SceneManager::LoadScene(SceneManager::ActiveSceneBuildIndex());
    } else {
        SceneManager::LoadScene(scenes::kMainMenu);
    }
    HidePanelBanners();
}

void GamePlayScript::Home() {
    Time::SetTimeScale(1.0f);
    SceneManager::LoadScene(scenes::kMainMenu);
    HidePanelBanners();
}

void GamePlayScript::SkipLevel() {
    // Without the ads object there is no reward to earn, so the button does nothing and the level
    // is not skipped.
    if (!AdsFacade()) return;
    CallAds(&AdsController::HideBanner_MrectBottomLeft);
    CallAds(&AdsController::HideBanner_TopLeft);
    ShowRewardedSkip();
}

// Runs as the reward's callback and moves on as next() does, but pays no cash and does not mark
// the level as completed. The panel's banners were already hidden by SkipLevel on that path.
void GamePlayScript::skiping() {
    Time::SetTimeScale(1.0f);
    if (!HasNextLevel(Selection::Current().levelno, Levels.size())) {
        SceneManager::LoadScene(scenes::kMainMenu);
        return;
    }
    ++Selection::Current().levelno;
    SceneManager::LoadScene(SceneManager::ActiveSceneBuildIndex());
}

// --- driving controls ------------------------------------------------------------------------

void GamePlayScript::Touch() {
    // The three numbers are separate numberings of one scheme: the Controls entry, the value
    // stored under kMyControl, and the Controling entry. Touch is entry 0 of Controls but entry 1
    // of Controling, so they cannot be merged into one index.
    SwitchControls(0, 1, 1, MobileControlType::TouchScreen);
}
void GamePlayScript::tilt() {
    SwitchControls(1, 2, 2, MobileControlType::Gyro);
}
void GamePlayScript::Steering() {
    SwitchControls(2, 0, 0, MobileControlType::SteeringWheel);
}

void GamePlayScript::SwitchControls(int control, int myControl, int controling, MobileControlType type) {
    // Everything is switched off before the chosen pair is switched on, so two schemes are not
    // left showing together. The loop counts to the length of Controling for both arrays, so
    // Controls must not be the longer one.
    for (std::size_t i = 0; i < Controling.size(); ++i) {
        SetActiveAt(Controling, static_cast<int>(i), "Controling", false);
        SetActiveAt(Controls, static_cast<int>(i), "Controls", false);
    }
    SetActiveAt(Controling, controling, "Controling", true);
    SetActiveAt(Controls, control, "Controls", true);
    // Kept for the session too, so that SetUpLevel shows the same Controls entry after a reload.
    Selection::Current().Control = control;
    PlayerPrefs::SetInt(prefs::kMyControl, myControl);
    VehicleInput::SetControlType(type);
}

void GamePlayScript::LeftIndicatorbtn() {
    // Acts only while a left prompt is open. Clearing LeftIndi makes a second press do nothing, so
    // the drag is released, the record answered and Ins raised once for each prompt.
    if (!LeftIndi) return;
    SetSelectedVehicleDrag(kFreeDrag);
    SetPanelActive(kInstructionPanel, false);
    LeftIndi = false;
    m_record.Answered(RuleKind::LeftIndicator);
    ++Ins;
}

void GamePlayScript::RightIndicatorbtn() {
    // The same steps as LeftIndicatorbtn, guarded by its own flag: pressing right during a left
    // prompt leaves that prompt open.
    if (!RightIndi) return;
    SetSelectedVehicleDrag(kFreeDrag);
    SetPanelActive(kInstructionPanel, false);
    RightIndi = false;
    m_record.Answered(RuleKind::RightIndicator);
    ++Ins;
}

void GamePlayScript::breakbtn() {
    SetPanelActive(kInstructionPanel, false);
    StartCoroutine(delayforsignal());
}

Routine GamePlayScript::delayforsignal() {
    // The traffic signal sequence takes 2 seconds: the lights change at once, the text appears
    // after 1 s, and the car's drag is released after another.
    if (tsignal) {
        SetLightActive(0, false);
        SetLightActive(1, true);
        co_await WaitForSeconds{1.0f};
        SetPanelActive(kInstructionPanel, true);
        ShowInstruction(kSignalClearsText);
        co_await WaitForSeconds{1.0f};
        SetSelectedVehicleDrag(kFreeDrag);
        SetPanelActive(kInstructionPanel, false);
    }
    // Read after the waits above, so with both flags set this part follows the first one; with
    // only psignal set the car is released without a wait.
    if (psignal) {
        SetLightActive(2, false);
        SetSelectedVehicleDrag(kFreeDrag);
        SetPanelActive(kInstructionPanel, false);
    }
}

void GamePlayScript::Engine() {
    StartCoroutine(delayengine());
}

Routine GamePlayScript::delayengine() {
    co_await WaitForSeconds{1.0f};
    // The car's controller is switched on only after the 1 s start delay, so until then the engine
    // button has no effect on the car.
    if (CarController* car = SelectedCar()) car->SetEnabled(true);
    SetActiveAt(Sides, Selection::Current().CSides, "Sides", true);
    // The speed-limit text is shown once the car can already move, and is taken away after 3 s
    // without holding it.
    if (Selection::Current().levelno == kSpeedLimitLevel) {
        SetPanelActive(kInstructionPanel, true);
        ShowInstruction(kSpeedLimitText);
        co_await WaitForSeconds{3.0f};
        SetPanelActive(kInstructionPanel, false);
    }
}

void GamePlayScript::drag0() {
    SetSelectedVehicleDrag(kFreeDrag);
}
void GamePlayScript::drag1() {
    SetSelectedVehicleDrag(kSlowedDrag);
}

void GamePlayScript::musicoff() {
    // Stored as well as applied, so the next SetUpLevel starts with the same choice.
    PlayerPrefs::SetInt(prefs::kMusic, 1);
    SetMusicVolume(0.0f);
}

void GamePlayScript::musicon() {
    PlayerPrefs::SetInt(prefs::kMusic, 0);
    SetMusicVolume(kMusicVolume);
}

void GamePlayScript::Souundsoff() {
    PlayerPrefs::SetInt(prefs::kSounds, 1);
    SetSoundVolume(0.0f);
}

void GamePlayScript::Soundson() {
    PlayerPrefs::SetInt(prefs::kSounds, 0);
    SetSoundVolume(kSoundVolume);
}

// --- shared state --------------------------------------------------------------------------

GameObject* GamePlayScript::PanelAt(int index) const {
    return SceneArrayAt(Panel, index, kOwner, "Panel");
}

void GamePlayScript::SetPanelActive(int index, bool active) const {
    SetActiveAt(Panel, index, "Panel", active);
}
bool GamePlayScript::IsPanelShown(int index) const {
    // A panel that cannot be found counts as not shown.
    const GameObject* panel = SceneArrayAt(Panel, index, kOwner, "Panel");
    return panel && panel->ActiveSelf();
}
void GamePlayScript::SetLightActive(int index, bool active) const {
    SetActiveAt(lights, index, "lights", active);
}
void GamePlayScript::SetHeartActive(int index, bool active) const {
    SetActiveAt(Heart, index, "Heart", active);
}

// Changes only the text. Callers switch kInstructionPanel on and off themselves, and a text that
// cannot be found leaves the previous one standing.
void GamePlayScript::ShowInstruction(int textIndex) const {
    const std::string* text = SceneArrayAt(Instructions, textIndex, kOwner, "Instructions");
    if (!text) return;
    if (Text* shown = Instruction.Get())
        shown->text = *text;
    else
        Log::Error(std::string(kOwner) + ": Instruction is not set; the instruction text is not shown");
}

void GamePlayScript::PlaySound(int index) const {
    if (AudioSource* source = SceneArrayAt(Sound, index, kOwner, "Sound")) source->Play();
}

// Looked up afresh on each call from the current selection, so no pointer to the vehicle is held
// between calls. The result may be null.
GameObject* GamePlayScript::SelectedVehicle() const {
    return SceneArrayAt(Player, Selection::Current()._index, kOwner, "Player");
}

// Drag is how the prompts hold the car back: kSlowedDrag slows it and kFreeDrag lets it go again.
// With no vehicle this does nothing, while a vehicle without a Rigidbody is logged as an error.
void GamePlayScript::SetSelectedVehicleDrag(float drag) const {
    GameObject* vehicle = SelectedVehicle();
    if (!vehicle) return;
    if (Rigidbody* body = vehicle->GetComponent<Rigidbody>())
        body->SetDrag(drag);
    else
        Log::Error(std::string(kOwner) + ": the selected vehicle " + vehicle->Name() + " has no Rigidbody");
}

CarController* GamePlayScript::SelectedCar() const {
    GameObject* vehicle = SelectedVehicle();
    if (!vehicle) return nullptr;
    CarController* car = vehicle->GetComponent<CarController>();
    if (!car)
        Log::Error(std::string(kOwner) + ": the selected vehicle " + vehicle->Name() +
                   " has no CarController");
    return car;
}

void GamePlayScript::SetMusicVolume(float volume) const {
    // Music is played by the first entry alone, whereas SetSoundVolume goes through the whole
    // Sound array.
    if (AudioSource* music = SceneArrayAt(Music, 0, kOwner, "Music")) music->volume = volume;
}

void GamePlayScript::SetSoundVolume(float volume) const {
    for (std::size_t i = 0; i < Sound.size(); ++i)
        if (AudioSource* source = SceneArrayAt(Sound, static_cast<long long>(i), kOwner, "Sound"))
            source->volume = volume;
}

// The one route by which panels, lights, hearts, controls and levels are switched; when the lookup
// finds no object, nothing is switched.
void GamePlayScript::SetActiveAt(const std::vector<Ref<GameObject>>& array, int index, std::string_view field,
                                 bool active) const {
    if (GameObject* object = SceneArrayAt(array, index, kOwner, field)) object->SetActive(active);
}

// --- ads -----------------------------------------------------------------------------------

AdsController* GamePlayScript::AdsFacade() const {
    return AdsController::Instance.Get();
}

FirebaseAnalyticsHandler* GamePlayScript::AnalyticsHandler() const {
    return FirebaseAnalyticsHandler::Instance.Get();
}

// Takes the operation as a member pointer so that the null check on the ads object is written
// once; with no ads object the call is dropped.
void GamePlayScript::CallAds(void (AdsController::*operation)()) const {
    if (AdsController* ads = AdsFacade()) (ads->*operation)();
}

void GamePlayScript::LogAnalyticsEvent(std::string_view name) const {
    if (FirebaseAnalyticsHandler* analytics = AnalyticsHandler())
        analytics->LogFirebaseEvent(std::string(name));
}

void GamePlayScript::ShowRewardedSkip() {
    // The reward is bound to this controller: once the level scene has been left or reloaded it
    // no longer runs, so a late reward never calls into a freed level and never skips twice.
    if (AdsController* ads = AdsFacade())
        ads->ShowRewardedAd_Admob(Callback::Bind(*this, &GamePlayScript::skiping));
}

// Used on pause, failure and completion alike. The two banners shown last stay up until
// HidePanelBanners or SkipLevel hides them, so a new way out of those panels has to do so too.
void GamePlayScript::ShowEndOfPlayAds() const {
    if (!AdsFacade()) return;
    CallAds(&AdsController::ShowInterstitialAd_Admob);
    CallAds(&AdsController::HideBanner_Top);
    CallAds(&AdsController::ShowBanner_TopLeft);
    CallAds(&AdsController::ShowBanner_MrectBottomLeft);
}

void GamePlayScript::HidePanelBanners() const {
    if (!AdsFacade()) return;
    CallAds(&AdsController::HideBanner_TopLeft);
    CallAds(&AdsController::HideBanner_MrectBottomLeft);
}

// --- registration --------------------------------------------------------------------------

void GamePlayScript::Describe(TypeBuilder<GamePlayScript>& t) {
    using G = GamePlayScript;
    // Each name is a string separate from its member, so renaming a member in the code leaves the
    // registered name unchanged, odd spellings included.
    t.Field("Panel", &G::Panel)
        .Field("Player", &G::Player)
        .Field("Levels", &G::Levels)
        .Field("Startpos", &G::Startpos)
        .Field("Sides", &G::Sides)
        .Field("Controls", &G::Controls)
        .Field("Controling", &G::Controling)
        .Field("Heart", &G::Heart)
        .Field("Music", &G::Music)
        .Field("Sound", &G::Sound)
        .Field("Levelno", &G::Levelno)
        .Field("RightIndi", &G::RightIndi)
        .Field("LeftIndi", &G::LeftIndi)
        .Field("tsignal", &G::tsignal)
        .Field("psignal", &G::psignal)
        .Field("Ins", &G::Ins)
        .Field("lights", &G::lights)
        .Field("Instruction", &G::Instruction)
        .Field("Instructions", &G::Instructions)
        .Static("Instance", &G::Instance);
    t.Op("Complete", &G::Complete)
        .Op("Fail", &G::Fail)
        .Op("Pause", &G::Pause)
        .Op("resumee", &G::resumee)
        .Op("restart", &G::restart)
        .Op("next", &G::next)
        .Op("Home", &G::Home)
        .Op("SkipLevel", &G::SkipLevel)
        .Op("skiping", &G::skiping);
    t.Op("Touch", &G::Touch)
        .Op("tilt", &G::tilt)
        .Op("Steering", &G::Steering)
        .Op("LeftIndicatorbtn", &G::LeftIndicatorbtn)
        .Op("RightIndicatorbtn", &G::RightIndicatorbtn)
        .Op("breakbtn", &G::breakbtn)
        .Op("Engine", &G::Engine)
        .Op("drag0", &G::drag0)
        .Op("drag1", &G::drag1)
        .Op("musicoff", &G::musicoff)
        .Op("musicon", &G::musicon)
        .Op("Souundsoff", &G::Souundsoff)
        .Op("Soundson", &G::Soundson);
}

}  // namespace rr
