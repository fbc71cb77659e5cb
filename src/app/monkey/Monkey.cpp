/*
 * Turns one seeded random generator into a run of the game and reports the first rule that breaks.
 * Run starts an engine and plays numbered events; an event acts on the input, the ad network or
 * the engine between frames, and the frames after it show the effect. Frames run for events go
 * through Frame, which compares the game before and after, gathers a MonkeyFrame and hands it to
 * the rules. A false result travels from there back up to Run, with the reason already in the
 * report. Start must succeed before an event is played, since events rely on the engine and input
 * router it makes.
 */
#include "app/monkey/Monkey.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/autopilot/Autopilot.hpp"
#include "app/monkey/MonkeyScreen.hpp"
#include "app/start/GameStart.hpp"
#include "frontend/MainScript.hpp"
#include "level/GamePlayScript.hpp"
#include "platform/adsdk/AdNetwork.hpp"
#include "platform/adsdk/ConsentService.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/input/InputRouter.hpp"
#include "state/PreferenceKeys.hpp"
#include "state/Scenes.hpp"
#include "state/Selection.hpp"

namespace rr {
namespace {

/// The device memory of a start that lets ads in, and of one below the ad gate: the gate's
/// minimum is a whole number of gigabytes, 1 at the least.
constexpr int kDeviceMemoryMB = 4096;
constexpr int kLowDeviceMemoryMB = 512;
constexpr int kAdGateMinimumMB = 1024;
/// The share of starts on a device below the ad gate.
constexpr double kLowMemoryStarts = 0.15;

/// Keys the monkey presses: the game's shortcuts and driving keys, and keys it has no use for.
constexpr std::array<std::string_view, 16> kKeys = {"Escape", "AC Back", "Space", "Return", "Left", "Right",
                                                    "Up",     "Down",    "W",     "A",      "S",    "D",
                                                    "F1",     "P",       "Tab",   "X"};

}  // namespace

Monkey::Monkey(EngineSettings settings, MonkeySettings monkey)
    : m_settings(std::move(settings)), m_monkey(monkey), m_random(monkey.seed) {}

// Defined here, where Autopilot and InputRouter are complete types: the header only declares them,
// and a unique_ptr needs the whole type to delete it.
Monkey::~Monkey() {
    Stop();
}

// --- the run ------------------------------------------------------------------------------------

MonkeyReport Monkey::Run() {
    // Only the report starts afresh. The generator, the notes, the rewarded ad numbers and the
    // rules' memory go on from where they were, so repeating a seed takes a newly made Monkey.
    m_report = {};
    if (!Start()) return m_report;
    // The player's first start: the device's consent region is drawn once and kept.
    if (AdNetwork* network = AdNetwork::Current("monkey"))
        network->Consent().SetRegion(Chance(0.5) ? ConsentRegion::Eea : ConsentRegion::Other);
    // Counted from 1, so on a first run the note of the opening start carries 0. The report's
    // count is set before the event is played, which is how it includes the event that breaks a
    // rule.
    for (m_event = 1; m_event <= m_monkey.events; ++m_event) {
        m_report.events = m_event;
        if (!NextEvent()) break;
    }
    // Filled when no rule broke too, but left empty when the first start fails.
    m_report.lastEvents = m_notes.Recent();
    Stop();
    return m_report;
}

bool Monkey::Start() {
    // Drawn anew at each start and put into the settings before StartGame gets them. The member
    // keeps the value for Observe, which compares it with the ad gate's minimum.
    m_deviceMemoryMB = Chance(kLowMemoryStarts) ? kLowDeviceMemoryMB : kDeviceMemoryMB;
    m_settings.deviceMemoryMB = m_deviceMemoryMB;
    Result<std::unique_ptr<Engine>> started = StartGame(m_settings);
    if (!started) {
        m_report.broken = "the game cannot start: " + started.Error();
        return false;
    }
    m_engine = started.Take();
    m_input = std::make_unique<InputRouter>(*m_engine);
    m_input->SetScreenSize(m_engine->GetScreenSize());
    m_logRead = 0;  // the start cleared the log: the splash's own lines are checked too
    ++m_report.starts;
    m_rules.Restarted();
    // A flag left true by the engine before would hide the first ad of this start, since
    // WatchAdOnScreen counts a change from false to true. The rewarded ad numbers are not reset:
    // the rules remember paid ads over all starts, and a reused number would look like a second
    // payment.
    m_rewardedOnScreen = m_adOnScreen = false;
    Note("start " + std::to_string(m_report.starts) + " (device memory " + std::to_string(m_deviceMemoryMB) +
         " MB)");
    return true;
}

// Can be called again when nothing is running, as the destructor does after a finished Run:
// resetting an empty pointer does nothing.
void Monkey::Stop() {
    m_pilot.reset();
    m_input.reset();  // it must not outlive its engine
    m_engine.reset();
}

// An event either leaves its frames to Settle or has run its own. A quit asked for during a wait,
// which ends as Done, is acted on by the next event that reaches Settle.
bool Monkey::NextEvent() {
    int holdFrames = 0;
    switch (Act(Draw(), holdFrames)) {
        case Then::Frames:
            return Settle(holdFrames);
        case Then::Done:
            return true;
        case Then::Broken:
            return false;
    }
    // Each value of Then returns above; this gives the function a result for a value outside the
    // enum.
    return false;
}

MonkeyEvent Monkey::Draw() {
    const std::span<const WeightedEvent> table = EventsForScreen();
    // The draw runs from 1, not 0, because EventAt compares with <=. With a total of 100, an entry
    // of weight 1 then gets exactly one of the 100 draws.
    return EventAt(table, Uniform(1, TotalWeight(table)));
}

Monkey::Then Monkey::Act(MonkeyEvent event, int& holdFrames) {
    // There is no default case, so a compiler can warn when a new MonkeyEvent is left out. A case
    // that breaks out has acted between frames and leaves the frames to Settle.
    switch (event) {
        case MonkeyEvent::TapTarget:
            TapTarget(false, holdFrames);
            break;
        case MonkeyEvent::HoldTarget:
            TapTarget(true, holdFrames);
            break;
        case MonkeyEvent::TapPoint:
            TapPoint();
            break;
        case MonkeyEvent::Key:
            PressKey(holdFrames);
            break;
        case MonkeyEvent::Wait:
            return WaitAWhile();
        case MonkeyEvent::Drive:
            return LetAutopilotDrive();
        case MonkeyEvent::Background:
            return SendToBackground();
        case MonkeyEvent::Restart:
            return QuitAndRestart();
        case MonkeyEvent::NetworkFault:
            NetworkFault();
            break;
        case MonkeyEvent::AdReward:
            EarnReward();
            break;
        case MonkeyEvent::NextShowFails:
        case MonkeyEvent::AdClose:
        case MonkeyEvent::AdClick:
        case MonkeyEvent::AdShowFail:
        case MonkeyEvent::FormAccept:
        case MonkeyEvent::FormFail:
            TellNetwork(event);
            break;
    }
    return Then::Frames;
}

bool Monkey::Settle(int holdFrames) {
    // An event may have taken an ad off the screen between frames. Its flags must fall now: if the
    // next frame brought up another ad, the two would otherwise look like one and the second would
    // not be counted.
    WatchAdOnScreen();
    // With holdFrames 0 this is one frame; with 30 it is 30 frames held, then one more after the
    // release so the game sees the keys and the pointer go up.
    if (!Frames(std::max(1, holdFrames))) return false;
    if (holdFrames > 0) {
        // What was held lets go after its frames: the pointer on its own spot, every key.
        m_input->ReleaseAll();
        if (!Frame()) return false;
    }
    // Covers a quit the game itself asked for, for instance after a key. Frames stops early on a
    // quit and still returns true, so the restart falls to this check.
    if (m_engine->QuitRequested()) {
        Note("the game quit; start again");
        Stop();
        return Start();
    }
    return true;
}

// --- the player's hands ------------------------------------------------------------------------

void Monkey::TapTarget(bool hold, int& holdFrames) {
    const std::vector<MonkeyTarget> targets = PressableTargets(*m_engine);
    // With nothing to press, a hold becomes a plain tap as well: holdFrames stays 0 and Settle
    // runs a single frame.
    if (targets.empty()) {
        TapPoint();
        return;
    }
    const MonkeyTarget& target =
        targets[static_cast<std::size_t>(Uniform(0, static_cast<int>(targets.size()) - 1))];
    const GameObject* object = target.object.Get();
    const std::string name = object ? object->Name() : "?";
    const Vec2 at{target.x, target.y};
    // Taps and holds both begin with the pointer down. A tap lifts it before a frame has run; a
    // hold returns with it still down and leaves the release to Settle.
    m_input->PointerDown(InputRouter::kMousePointer, at);
    if (hold) {
        holdFrames = Uniform(2, 120);
        Note("hold " + name + " for " + std::to_string(holdFrames) + " frames");
        return;
    }
    Note("tap " + name);
    m_input->PointerUp(InputRouter::kMousePointer, at);
}

void Monkey::TapPoint() {
    const ScreenSize screen = m_engine->GetScreenSize();
    // Uniform includes both ends, hence the minus 1: a width of 800 gives x from 0 to 799.
    const Vec2 at{static_cast<float>(Uniform(0, screen.width - 1)),
                  static_cast<float>(Uniform(0, screen.height - 1))};
    Note("tap (" + std::to_string(static_cast<int>(at.x)) + ", " + std::to_string(static_cast<int>(at.y)) +
         ")");
    m_input->PointerDown(InputRouter::kMousePointer, at);
    m_input->PointerUp(InputRouter::kMousePointer, at);
}

void Monkey::PressKey(int& holdFrames) {
    const std::string_view name =
        kKeys[static_cast<std::size_t>(Uniform(0, static_cast<int>(kKeys.size()) - 1))];
    const std::optional<std::int32_t> code = InputRouter::KeyCodeNamed(name);
    // A name the router does not know presses nothing and is not noted; holdFrames stays 0, so the
    // event is just one frame.
    if (!code) return;
    holdFrames = Uniform(1, 90);
    Note("key " + std::string(name) + " for " + std::to_string(holdFrames) + " frames");
    m_input->Key(*code, true);
}

Monkey::Then Monkey::WaitAWhile() {
    // From 0.05 to 2 seconds in steps of 0.05. The four characters kept in the note are enough for
    // two decimals, as in "0.05".
    const double seconds = Uniform(1, 40) * 0.05;
    Note("wait " + std::to_string(seconds).substr(0, 4) + " s");
    return FramesFor(seconds) ? Then::Done : Then::Broken;
}

Monkey::Then Monkey::LetAutopilotDrive() {
    const double seconds = Uniform(1, 30);
    Note("the autopilot drives for " + std::to_string(static_cast<int>(seconds)) + " s");
    // Frames, not Done, although the drive ran its own: Settle then adds one and starts the game
    // again if it quit on the way.
    return Drive(seconds) ? Then::Frames : Then::Broken;
}

Monkey::Then Monkey::SendToBackground() {
    Note("background");
    m_engine->SetApplicationPaused(true);
    // These frames run while the app is paused, and the rules are checked on them too. The first
    // frame back in the foreground comes from Settle.
    if (!Frames(Uniform(1, 30))) return Then::Broken;
    Note("foreground");
    m_engine->SetApplicationPaused(false);
    return Then::Frames;
}

Monkey::Then Monkey::QuitAndRestart() {
    Note("quit and start again");
    // The quit has to reach the engine while it still exists; Stop destroys it right after.
    m_engine->Quit();
    Stop();
    return Start() ? Then::Frames : Then::Broken;
}

void Monkey::NetworkFault() {
    AdNetwork* network = AdNetwork::Current("monkey");
    // The format is drawn before the kind of fault. Swapping the two draws would change what a
    // given seed plays.
    const AdFormat format = kAllAdFormats[static_cast<std::size_t>(Uniform(0, kAdFormatCount - 1))];
    const std::string name(AdFormatName(format));
    switch (Uniform(0, 3)) {
        case 0:
            Note("network: no fill for " + name);
            network->SetFill(format, false);
            break;
        case 1:
            Note("network: fills " + name);
            network->SetFill(format, true);
            break;
        case 2:
            Note("network: errors for " + name);
            network->SetLoadError(format, AdError(Uniform(0, 3), "monkey: the network failed"));
            break;
        default: {
            // From 0 to 6 seconds in tenths; three characters show it whole, as in "6.0".
            const double seconds = Uniform(0, 60) * 0.1;
            Note("network: latency " + std::to_string(seconds).substr(0, 3) + " s for " + name);
            network->SetLoadLatency(format, seconds);
            break;
        }
    }
}

void Monkey::EarnReward() {
    if (AdNetwork::Current("monkey")->EarnReward()) {
        // The reward belongs to the rewarded ad counted last. Frame later charges a level skip to
        // this number, so it changes only when the network says the reward was earned.
        m_earnedAd = m_rewardedAds;
        Note("ad: reward earned for rewarded ad " + std::to_string(m_earnedAd));
    }
}

void Monkey::TellNetwork(MonkeyEvent event) {
    const NetworkAnswer* answer = NetworkAnswerFor(event);
    assert(answer && "Act sends only the ad network's and the consent form's answers here");
    // Where assert is compiled out, an event without an answer does nothing here.
    if (!answer) return;
    Note(std::string(answer->note));
    answer->tell(*AdNetwork::Current("monkey"));
}

bool Monkey::Drive(double realSeconds) {
    GamePlayScript* level = GamePlayScript::Instance.Get();
    // Without a level there is nothing to drive, so the time just passes.
    if (!level) return FramesFor(realSeconds);
    // One autopilot serves later drives of the same level load. Another level controller, or a Ref
    // that has gone null, gets a new one.
    if (!m_pilot || m_pilotLevel.Get() != level) {
        m_pilot = std::make_unique<Autopilot>();
        m_pilotLevel = Ref<GamePlayScript>(level);
    }
    const double until = m_engine->Clock().realTime + realSeconds;
    do {
        // Checked before each act, because the frame just run may have ended or replaced the level
        // this autopilot was made for. The seconds left over are dropped and the drive still
        // counts as unbroken.
        if (GamePlayScript::Instance.Get() != m_pilotLevel.Get()) break;  // the level is over
        m_pilot->Act();
        if (!Frame()) return false;
    } while (m_engine->Clock().realTime < until && !m_engine->QuitRequested());
    return true;
}

// --- frames and what they show -------------------------------------------------------------------

bool Monkey::Frames(int count) {
    for (int i = 0; i < count && !m_engine->QuitRequested(); ++i)
        if (!Frame()) return false;
    return true;
}

bool Monkey::FramesFor(double realSeconds) {
    const double until = m_engine->Clock().realTime + realSeconds;
    // At least one frame runs, however short the time.
    do {
        if (!Frame()) return false;
    } while (m_engine->Clock().realTime < until && !m_engine->QuitRequested());
    return true;
}

// Takes what it needs from the game before the frame, runs it, then works out from the difference
// whether the scene changed and which rewards were paid.
bool Monkey::Frame() {
    // The pointer alone cannot tell a reloaded scene from the old one if both had the same
    // address. The Ref to the first root object settles it, by going null when that object is
    // gone.
    const Scene* sceneBefore = m_engine->ActiveScene();
    Ref<GameObject> rootBefore;
    if (sceneBefore && !sceneBefore->Roots().empty())
        rootBefore = Ref<GameObject>(sceneBefore->Roots().front().get());
    const int levelBefore = Selection::Current().levelno;
    // Read before the frame, since the level that showed the ad may be torn down in the very frame
    // that pays the reward. Ads are numbered from 1 and the vector from 0, hence the minus 1.
    const bool requesterAlive =
        m_earnedAd > 0 && m_requesters[static_cast<std::size_t>(m_earnedAd - 1)].Get() != nullptr;

    m_engine->RunFrame();
    ++m_report.frames;

    // A scene that had no root objects before the frame leaves the Ref empty and so counts as
    // changed.
    const bool sceneChanged = m_engine->ActiveScene() != sceneBefore || (sceneBefore && !rootBefore.Get());
    MonkeyFrame frame = Observe(sceneChanged);
    // Between frames only the player's taps and keys choose a level; a level that moves on within
    // a frame is moved on by a reward (the skip's, which the ad SDK hands over at a frame's start).
    // Each reward moves the level on by one: a level moved on by more was paid more than once.
    for (int level = levelBefore; level != Selection::Current().levelno;
         level += level < Selection::Current().levelno ? 1 : -1) {
        // If ad 2 moves the level from 3 to 5, this adds two entries, for levels 3 and 4, both
        // with ad 2. CheckRewards takes the first and reports the second as paid twice.
        frame.rewardsPaid.push_back({m_earnedAd, requesterAlive, level});
        ++m_report.rewardsPaid;
        Note("reward paid: level " + std::to_string(level + 1) + " skipped");
    }
    // A rewarded ad that came up in this frame must have its number before the next event can earn
    // its reward.
    WatchAdOnScreen();
    if (std::optional<std::string> broken = m_rules.Check(frame)) {
        m_report.broken = std::move(*broken);
        // Described now, while the engine is still there; Run stops it once the false result gets
        // back.
        m_report.state = DescribeState(*m_engine);
        return false;
    }
    return true;
}

MonkeyFrame Monkey::Observe(bool sceneChanged) {
    MonkeyFrame frame;
    for (const LogLine& line : Log::Since(m_logRead))
        if (line.level == LogLevel::Error) frame.errors.push_back(line.text);
    // Moved past what was just read, so an error line is reported for one frame only.
    m_logRead = Log::Position();
    // Tried after each frame until the prices are known, then on scene changes. It comes before
    // the loops below, which take their sizes from what it learns.
    if (sceneChanged || m_prices.empty()) LearnContent();

    const PreferenceStore& prefs = m_engine->Prefs();
    frame.cash = prefs.GetInt(prefs::kTotalCash);
    int completed = 0;
    for (int n = 0; n < m_levelCount; ++n) {
        frame.completed.push_back(prefs.GetInt(prefs::LevelKey(n)) == 1);
        completed += frame.completed.back() ? 1 : 0;
    }
    // With 2 seen before and 3 now, one is added. The highest count is kept over restarts, so
    // levels saved earlier are not counted again.
    if (completed > m_completedSeen) m_report.levelsCompleted += completed - m_completedSeen;
    m_completedSeen = std::max(m_completedSeen, completed);

    GamePlayScript* level = GamePlayScript::Instance.Get();
    const Scene* scene = m_engine->ActiveScene();
    frame.levelRunning = level && scene && scene->BuildIndex() == scenes::kGamePlay;
    // A controller not seen before is a level start, so playing the same level again counts again.
    if (level && m_level.Get() != level) {
        m_level = Ref<GamePlayScript>(level);
        ++m_report.levelsStarted;
    }
    frame.selectedVehicle = Selection::Current()._index;
    for (std::size_t v = 0; v < m_prices.size(); ++v)
        frame.owned.push_back(prefs.GetInt(prefs::VehicleKey(static_cast<int>(v))) == 1 || m_prices[v] == 0);

    // Without a network the request count stays 0 and the ad rule has nothing to check.
    if (AdNetwork* network = AdNetwork::Current("monkey")) {
        for (const AdFormat format : kAllAdFormats) frame.adRequests += network->LoadRequests(format);
        frame.consentGiven = network->Consent().CanRequestAds();
        frame.consentGatheringFailed = network->Consent().GatheringFailures() > 0;
    }
    frame.lowMemory = m_deviceMemoryMB < kAdGateMinimumMB;
    frame.timeScale = m_engine->Clock().timeScale;
    frame.clockHeld = ClockHeld(*m_engine);
    frame.sceneChanged = sceneChanged;
    return frame;
}

void Monkey::WatchAdOnScreen() {
    AdNetwork* network = AdNetwork::Current("monkey");
    // Counts ads by comparing with the flags of the last look: an ad that stays up for many frames
    // counts once. Banners are left out of adsShown.
    const std::optional<AdFormat> onScreen = network ? network->AdOnScreen() : std::nullopt;
    const bool fullScreen = onScreen && *onScreen != AdFormat::Banner;
    const bool rewarded = onScreen && IsRewardedFormat(*onScreen);
    if (fullScreen && !m_adOnScreen) ++m_report.adsShown;
    if (rewarded && !m_rewardedOnScreen) {
        ++m_rewardedAds;
        // Pushed together with the count, so entry n - 1 is the level controller there when ad n
        // was first seen.
        m_requesters.push_back(GamePlayScript::Instance);
        Note("rewarded ad " + std::to_string(m_rewardedAds) + " on screen");
    }
    m_adOnScreen = fullScreen;
    m_rewardedOnScreen = rewarded;
}

void Monkey::LearnContent() {
    Scene* scene = m_engine->ActiveScene();
    // Away from the main menu, what was learnt before stays as it is.
    if (!scene || scene->BuildIndex() != scenes::kMainMenu) return;
    for (const auto& root : scene->Roots()) {
        if (const MainScript* menu = root->GetComponentInChildren<MainScript>()) {
            m_levelCount = static_cast<int>(menu->levelbutton.size());
            // The shorter list decides: 6 prices for 5 vehicles keep 5, so a price without a
            // vehicle never becomes an entry in owned.
            m_prices.assign(
                menu->VehiclePrice.begin(),
                menu->VehiclePrice.begin() +
                    static_cast<std::ptrdiff_t>(std::min(menu->VehiclePrice.size(), menu->Vehicle.size())));
            return;
        }
    }
}

void Monkey::Note(std::string what) {
    m_notes.Add(m_event, std::move(what));
}

// All random choices draw from the one generator, so an added, removed or moved draw changes what
// later events a seed gives. lo must not be above hi, as the standard distribution requires.
int Monkey::Uniform(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(m_random);
}

bool Monkey::Chance(double p) {
    return std::bernoulli_distribution(p)(m_random);
}

}  // namespace rr
