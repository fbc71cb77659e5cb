#pragma once
// A monkey: the whole game headless, played by seeded random events instead of a player who knows
// the way, with the world around it failing at random too. After every frame it checks the rules
// of MonkeyInvariants.hpp and stops at the first one broken.
//
// An event is one of (weights in MonkeyEvents.cpp, and different while an ad or the consent form
// covers the screen):
//   - a tap on a button or an event trigger that is shown and can be pressed, at the centre of its
//     rectangle, or a press held there for a while (the pedals); a tap on a random point;
//   - a key pressed and released (the game's shortcuts, driving keys, keys it does not use);
//   - the app sent to the background and brought back;
//   - the app quit and started again on the same data directory (a new engine: a fresh run of the
//     app, the same player); sometimes on a device with too little memory for ads;
//   - on a full-screen ad: close, click, the reward earned, a failure to show; on the consent form:
//     accept or fail;
//   - the ad network failing from now on: no fill, an error, a latency, or filling again;
//   - in a level, the autopilot driving for a while (a player who knows the way, so that levels
//     get completed, cash earned and vehicles bought);
//   - time passing: frames and nothing else.
// Pointers and keys go through the input router the window uses and play scripts' `tap` uses.
// Each event is followed by at least one frame; a run is fully repeatable from its seed.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/monkey/MonkeyEvents.hpp"
#include "app/monkey/MonkeyInvariants.hpp"
#include "app/monkey/MonkeyNotes.hpp"
#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr {

class Autopilot;
class GamePlayScript;
class InputRouter;

struct MonkeySettings {
    std::uint64_t seed = 1;
    /// Events to play; the run ends sooner when a rule breaks.
    std::uint64_t events = 1000;
};

struct MonkeyReport {
    std::uint64_t events = 0;  ///< events done (the one that broke a rule included)
    std::uint64_t frames = 0;
    int starts = 0;  ///< starts of the app
    int levelsStarted = 0;
    int levelsCompleted = 0;  ///< levels completed for the first time (their "level" key written)
    int adsShown = 0;         ///< full-screen ads that came on screen
    int rewardsPaid = 0;
    /// The rule broken, empty when every rule held.
    std::string broken;
    /// The recent events before the break, oldest first.
    std::vector<std::string> lastEvents;
    /// What the game showed at the break: the scene, the selection, the clock, what covers it.
    std::string state;
};

class Monkey {
public:
    /// `settings` says where the game's content and the player's data directory are; the data
    /// directory should start empty (a first start of the app).
    Monkey(EngineSettings settings, MonkeySettings monkey);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    MonkeyReport Run();

private:
    /// What follows an event: its frames and the letting go of what it holds, nothing (the event
    /// ran its own frames), or the end of the run (a rule broke).
    enum class Then : std::uint8_t { Frames, Done, Broken };

    /// Starts the app (again): a new engine on the same data directory at its first scene.
    bool Start();
    void Stop();

    /// Draws the next event for what is on screen and does it; false once a rule broke.
    bool NextEvent();
    MonkeyEvent Draw();
    /// Does `event`; a press it holds sets `holdFrames`.
    Then Act(MonkeyEvent event, int& holdFrames);
    /// The frames after an event, `holdFrames` of them (at least one) with the press held, then
    /// one with everything let go; a game that quit is started again. False once a rule broke.
    bool Settle(int holdFrames);
    /// Runs `count` frames, checking after each; false once a rule broke.
    bool Frames(int count);
    bool FramesFor(double realSeconds);
    bool Frame();

    // The event kinds.
    void TapTarget(bool hold, int& holdFrames);
    void TapPoint();
    void PressKey(int& holdFrames);
    Then WaitAWhile();
    Then LetAutopilotDrive();
    Then SendToBackground();
    Then QuitAndRestart();
    void NetworkFault();
    void EarnReward();
    void TellNetwork(MonkeyEvent event);
    /// The autopilot drives the level for `realSeconds`; false once a rule broke.
    bool Drive(double realSeconds);

    /// What the checks see after a frame; records rewarded ads as they come on screen.
    MonkeyFrame Observe(bool sceneChanged);
    void WatchAdOnScreen();
    void LearnContent();
    void Note(std::string what);

    int Uniform(int lo, int hi);  // inclusive
    bool Chance(double p);

    EngineSettings m_settings;
    MonkeySettings m_monkey;
    std::mt19937_64 m_random;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<InputRouter> m_input;
    MonkeyInvariants m_rules;
    MonkeyReport m_report;
    MonkeyNotes m_notes;
    std::uint64_t m_event = 0;

    std::size_t m_logRead = 0;
    int m_deviceMemoryMB = 0;
    // What the content says, learnt as the monkey comes by it.
    int m_levelCount = 0;
    std::vector<int> m_prices;
    int m_completedSeen = 0;

    // Rewarded ads as they come on screen, numbered from 1, with who showed them.
    bool m_rewardedOnScreen = false;
    bool m_adOnScreen = false;
    int m_rewardedAds = 0;
    int m_earnedAd = 0;                             // the last rewarded ad whose reward the monkey earned
    std::vector<Ref<GamePlayScript>> m_requesters;  // by rewarded ad, from 1
    Ref<GamePlayScript> m_level;                    // the level controller seen last
    std::unique_ptr<Autopilot> m_pilot;             // for the level load m_pilotLevel
    Ref<GamePlayScript> m_pilotLevel;
};

}  // namespace rr
