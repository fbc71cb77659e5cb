#pragma once
// The level's countdown. Counts down from `startTime` in game time (so it holds while the
// game-time scale is 0), shows the time left as "mm:ss" and fails the level through the level
// controller's shared instance when it runs out. Each level carries its own, with its own limit;
// only the selected level's is active.
//
//   Start    timeRemaining = startTime, running
//   Update   while running: subtract the frame's game time; at 0 or below stop at 0, fail the
//            level and log "Timer Ended!"; then show the time left
//
// The countdown does not stop on its own when the level is completed: the scene binds StopTimer
// to the finish (the end scene object's enable list), so a finished level cannot fail by time.

#include <string>

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr {

class Timer : public Component {
public:
    /// Where the time left is shown; may be absent (the countdown still runs and still fails).
    Ref<Text> timerText;
    /// The time limit, seconds of game time.
    float startTime = 60.0f;

    void Start() override;
    void Update() override;

    /// Stops the countdown; the text keeps its last value.
    void StopTimer();
    /// Starts the countdown again from the full `startTime`.
    void ResetTimer();

    /// Seconds left, never below 0 once the countdown has ended.
    float TimeRemaining() const { return m_timeRemaining; }
    bool IsRunning() const { return m_isRunning; }

    /// "mm:ss" of whole minutes and whole seconds, each at least two digits: 65.5 gives
    /// "01:05", 0 gives "00:00", 6000 gives "100:00".
    static std::string Format(float seconds);

    /// Fields: `timerText`, `startTime`. Operations: StopTimer, ResetTimer.
    static void Describe(TypeBuilder<Timer>& t);

private:
    void OnTimerEnd();

    float m_timeRemaining = 0.0f;
    bool m_isRunning = false;
    float m_shownWholeSeconds = -1.0f;  // what the text shows now (-1: nothing yet)
    Ref<Text> m_shownOn;                // the text it was shown on: a new text gets formatted at once
};

}  // namespace rr
