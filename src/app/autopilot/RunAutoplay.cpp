#include "app/autopilot/RunAutoplay.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/autopilot/Autopilot.hpp"
#include "app/autopilot/LevelResult.hpp"
#include "level/GamePlayScript.hpp"
#include "level/Player.hpp"
#include "level/Timer.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/PlayerPrefs.hpp"
#include "state/PreferenceKeys.hpp"
#include "state/Selection.hpp"

namespace rr {
namespace {

constexpr const char* kLevelScene = "GamePlay";
/// Tags of the trigger volumes that the rule checks hide as the vehicle passes through them.
constexpr std::string_view kRulePointTags[] = {"Indi",      "IndiOff",       "IndiCheck",
                                               "Diversion", "Trafficsignal", "Pedestrain"};
/// Game seconds past a level's countdown (or, without one, in all) before it counts as stuck.
constexpr double kStuckAfterLimit = 15.0;
constexpr double kStuckWithoutLimit = 900.0;
/// Frames within which the level's set-up must have given the autopilot a level and a vehicle.
constexpr std::uint64_t kSetUpFrames = 60;

/// The rule points of `level` still shown: those the drive did not pass through.
void FindMissed(const GameObject& level, std::vector<std::string>& missed) {
    for (std::size_t i = 0; i < level.ChildCount(); ++i) {
        const GameObject* child = level.Child(i);
        if (!child) continue;
        const bool rulePoint = std::find(std::begin(kRulePointTags), std::end(kRulePointTags),
                                         child->Tag()) != std::end(kRulePointTags);
        if (rulePoint && child->ActiveSelf()) {
            char where[64];
            std::snprintf(where, sizeof where, " at (%.0f, %.0f)", static_cast<double>(child->Position().x),
                          static_cast<double>(child->Position().y));
            missed.push_back(child->Tag() + where);
        }
        FindMissed(*child, missed);
    }
}

bool Over(Autopilot::State state) {
    return state == Autopilot::State::Completed || state == Autopilot::State::Failed;
}

/// Runs frames until the level is completed, failed or stuck, the autopilot acting before each.
LevelResult PlayLevel(Engine& engine, Autopilot& pilot) {
    const double begun = engine.Clock().gameTime;
    const std::uint64_t firstFrame = engine.Clock().frameCount;
    const auto frameCap = static_cast<std::uint64_t>(kStuckWithoutLimit / engine.Settings().frameSeconds);
    bool stuck = false;
    while (!Over(pilot.GetState()) && !engine.QuitRequested()) {
        pilot.Act();
        engine.RunFrame();
        const Timer* countdown = pilot.Countdown();
        const double allowed =
            countdown ? static_cast<double>(countdown->startTime) + kStuckAfterLimit : kStuckWithoutLimit;
        const std::uint64_t frames = engine.Clock().frameCount - firstFrame;
        if (engine.Clock().gameTime - begun > allowed || frames > frameCap ||
            (frames > kSetUpFrames && !pilot.Game())) {
            stuck = true;
            break;
        }
    }
    pilot.Act();  // sees the panel that the last frame showed

    LevelResult result;
    result.level = Selection::levelno + 1;
    result.completed = pilot.GetState() == Autopilot::State::Completed;
    result.timedOut = stuck;
    if (const Timer* countdown = pilot.Countdown()) {
        result.timeLimit = countdown->startTime;
        result.timeUsed = countdown->startTime - countdown->TimeRemaining();
    }
    result.livesAtStart = Player::kLives;
    if (const Player* rules = pilot.Rules()) result.lives = rules->LivesLeft();
    result.cash = PlayerPrefs::GetInt(prefs::kTotalCash);
    result.warnings = pilot.Warnings();
    if (const GamePlayScript* game = pilot.Game(); game && result.completed) {
        const int levelno = Selection::levelno;
        if (levelno >= 0 && static_cast<std::size_t>(levelno) < game->Levels.size())
            if (const GameObject* level = game->Levels[static_cast<std::size_t>(levelno)].Get())
                FindMissed(*level, result.missed);
    }
    return result;
}

/// Error lines logged since `from`, to the console; returns how many.
int ReportErrors(std::size_t& from) {
    const std::vector<LogLine>& lines = Log::Captured();
    int errors = 0;
    for (; from < lines.size(); ++from) {
        if (lines[from].level != LogLevel::Error) continue;
        std::cerr << "  error: " << lines[from].text << '\n';
        ++errors;
    }
    return errors;
}

/// As the menu starts a level: select it and load the level scene.
bool SelectLevel(Engine& engine, int levelno, std::string& error) {
    Selection::levelno = levelno;
    return engine.LoadSceneNow(kLevelScene, error);
}

}  // namespace

int RunAutoplay(const EngineSettings& settings, const AutoplayOptions& options) {
    // The report is a line per level; the game's own lines still go to the log file.
    Log::SetConsole(false);
    std::size_t logRead = Log::Captured().size();
    Selection::Reset();
    Selection::_index = options.vehicle;

    const auto wallStart = std::chrono::steady_clock::now();
    int levelCount = -1;
    int completed = 0;
    int clean = 0;
    int errors = 0;
    double gameSeconds = 0.0;
    std::string failure;  // why the run could not go on
    {
        Engine engine(settings);
        if (!engine.ReadBuildList(failure) || !SelectLevel(engine, 0, failure)) levelCount = 0;
        for (int level = 0; levelCount < 0 || level < levelCount; ++level) {
            Autopilot pilot;
            const LevelResult result = PlayLevel(engine, pilot);
            if (levelCount < 0) {
                const GamePlayScript* game = pilot.Game();
                if (!game || !pilot.Rules()) {
                    failure = "the level scene has no level controller or no vehicle " +
                              std::to_string(options.vehicle) + " to drive";
                    levelCount = 0;
                    break;
                }
                levelCount = static_cast<int>(game->Levels.size());
            }
            std::cout << result.Line() << std::endl;
            errors += ReportErrors(logRead);
            completed += result.completed ? 1 : 0;
            clean += result.IsClean() ? 1 : 0;
            if (level + 1 >= levelCount) break;

            // After a completed level the player presses next: the level scene reloads at the end
            // of the frame with the following level. After a failure, or when next cannot be
            // pressed, the following level is chosen afresh.
            if (result.completed && pilot.PressNext()) engine.RunFrame();
            if (Selection::levelno != level + 1 && !SelectLevel(engine, level + 1, failure)) break;
        }
        gameSeconds = engine.Clock().gameTime;
    }  // the engine goes, and the level scene with it
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    errors += ReportErrors(logRead);
    Log::SetConsole(true);
    if (levelCount == 0) {
        std::cerr << "roadrules autoplay: " << failure << '\n';
        return 2;
    }
    if (!failure.empty()) std::cerr << "roadrules autoplay: " << failure << '\n';

    char line[200];
    std::snprintf(line, sizeof line, "autoplay: %d of %d levels completed, %d clean, %d error lines",
                  completed, levelCount, clean, errors);
    std::cout << line << '\n';
    std::snprintf(line, sizeof line, "speed: %.0f game s per wall s (%.1f game s in %.3f wall s)",
                  wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0, gameSeconds, wallSeconds);
    std::cout << line << std::endl;

    const bool allCompleted = completed == levelCount;
    if (options.requireClean) return allCompleted && clean == levelCount && errors == 0 ? 0 : 1;
    return allCompleted ? 0 : 1;
}

}  // namespace rr
