/*
 * Drives a countdown from frame time. ResetTimer refills the time and sets it running, and Update
 * drains it and refreshes the text. When it runs out, Update has OnTimerEnd fail the level through
 * the shared GamePlayScript, to which Start has already handed this timer.
 */
#include "level/Timer.hpp"

#include <cmath>
#include <cstdio>

#include "level/GamePlayScript.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Time.hpp"

namespace rr {

void Timer::Start() {
    ResetTimer();
    if (GamePlayScript* game = GamePlayScript::Instance.Get()) game->UseCountdown(*this);
}

void Timer::Update() {
    if (!m_isRunning) return;
    m_timeRemaining -= Time::DeltaTime();
    // The negated test also catches NaN. Running is cleared before OnTimerEnd, so the level is
    // failed once per countdown, and the text below still gets its final 00:00.
    if (!(m_timeRemaining > 0.0f)) {
        m_timeRemaining = 0.0f;
        m_isRunning = false;
        OnTimerEnd();
    }
    if (Text* text = timerText.Get()) {
        // The text shows whole seconds, so it is formatted only when the whole second changes.
        const float whole = std::floor(m_timeRemaining);
        if (whole != m_shownWholeSeconds || m_shownOn.Get() != text) {
            text->text = Format(m_timeRemaining);
            m_shownWholeSeconds = whole;
            m_shownOn = text;
        }
    }
}

void Timer::StopTimer() {
    m_isRunning = false;
}

void Timer::ResetTimer() {
    m_shownWholeSeconds = -1.0f;
    m_timeRemaining = startTime;
    m_isRunning = true;
}

std::string Timer::Format(float seconds) {
    if (!(seconds > 0.0f)) seconds = 0.0f;
    const double minutes = std::floor(static_cast<double>(seconds) / 60.0);
    // Floored because "%02.0f" rounds: 59.7 seconds would otherwise print as 00:60 instead of
    // 00:59.
    const double rest = std::floor(std::fmod(static_cast<double>(seconds), 60.0));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02.0f:%02.0f", minutes, rest);
    return buffer;
}

void Timer::OnTimerEnd() {
    if (GamePlayScript* game = GamePlayScript::Instance.Get())
        game->FailFor(LevelEnd::TimeRanOut);
    else
        Log::Error("Timer on " + GetGameObject().Name() + ": no level controller to fail the level");
    Log::Info("Timer Ended!");
}

void Timer::Describe(TypeBuilder<Timer>& t) {
    t.Field("timerText", &Timer::timerText)
        .Field("startTime", &Timer::startTime)
        .Op("StopTimer", &Timer::StopTimer)
        .Op("ResetTimer", &Timer::ResetTimer);
}

}  // namespace rr
