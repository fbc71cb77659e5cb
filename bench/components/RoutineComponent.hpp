#pragma once
// A component that runs the routines the scheduler benchmarks measure. Every routine loops for
// ever and counts its resumes, so a benchmark can check how many wake-ups a frame delivered.

#include <cstdint>

#include "platform/engine/core/Component.hpp"
#include "platform/engine/core/Routine.hpp"

namespace rr::bench {

class RoutineComponent : public Component {
public:
    /// Waits `seconds` of game time, over and over.
    Routine SleepRepeatedly(float seconds) {
        while (true) {
            co_await WaitForSeconds{seconds};
            ++m_resumes;
        }
    }

    /// Wakes first after `firstWait` seconds of game time, then every `period` seconds.
    Routine WakeEvery(float firstWait, float period) {
        co_await WaitForSeconds{firstWait};
        while (true) {
            ++m_resumes;
            co_await WaitForSeconds{period};
        }
    }

    /// Resumes once every frame.
    Routine EveryFrame() {
        while (true) {
            co_await NextFrame{};
            ++m_resumes;
        }
    }

    /// Waits `seconds` of real time, over and over.
    Routine SleepRealtimeRepeatedly(float seconds) {
        while (true) {
            co_await WaitForSecondsRealtime{seconds};
            ++m_resumes;
        }
    }

    /// Routine resumes after a wait, over all routines of this component.
    std::uint64_t Resumes() const { return m_resumes; }

private:
    std::uint64_t m_resumes = 0;
};

}  // namespace rr::bench
