/*
 * Plays a fixed sequence as one coroutine begun in Start, which ends by scheduling Finish by name.
 */
#include "app/demo/DemoTimeline.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Application.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Time.hpp"

namespace rr {

void DemoTimeline::Start() { StartCoroutine(Run()); }

Routine DemoTimeline::Run() {
    Log::Info("timeline: started");
    co_await WaitForSeconds{1.0f};
    Log::Info("timeline: 1 s of game time later, showing the panel");
    if (panel) panel->SetActive(true);
    co_await NextFrame{};
    Time::SetTimeScale(0.0f);
    Log::Info("timeline: game time frozen");
    // Game time stands still at scale 0, so a WaitForSeconds here would never end.
    co_await WaitForSecondsRealtime{0.5f};
    Log::Info("timeline: 0.5 s of real time later, game time resumes and the panel hides");
    Time::SetTimeScale(1.0f);
    if (panel) panel->SetActive(false);
    // The name must match the Op registered in Describe.
    Invoke("Finish", 1.0f);
}

void DemoTimeline::Finish() {
    // Keeps four characters, cutting rather than rounding: 2.016000 prints as 2.01.
    Log::Info("timeline: finished at game time " + std::to_string(Time::GameTime()).substr(0, 4) + " s");
    if (quitAtEnd) Application::Quit();
}

void DemoTimeline::Describe(TypeBuilder<DemoTimeline>& t) {
    t.Field("panel", &DemoTimeline::panel).Field("quitAtEnd", &DemoTimeline::quitAtEnd).Op("Finish", &DemoTimeline::Finish);
}

}  // namespace rr
