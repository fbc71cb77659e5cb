#pragma once
// The usual hand-written alternative to routines: a min-heap of {due time, callback}, checked once
// per frame. It is the baseline the routine scheduler is measured against.

#include <cstddef>
#include <functional>
#include <vector>

namespace rr::bench {

class TimerHeap {
public:
    /// Reserves room for `capacity` timers, so a steady number of timers never allocates.
    explicit TimerHeap(std::size_t capacity);

    /// Calls `callback` at the first RunDue whose time is at least `at` (seconds).
    void Add(double at, std::function<void()> callback);

    /// Runs the callbacks due at `now`, earliest first. A callback may add timers; those due later
    /// than `now` wait for a later call.
    void RunDue(double now);

    std::size_t Size() const { return m_timers.size(); }

private:
    struct Timer {
        double at;
        std::function<void()> callback;
    };
    struct Later {
        bool operator()(const Timer& a, const Timer& b) const { return a.at > b.at; }
    };

    std::vector<Timer> m_timers;  // a min-heap on `at`
};

}  // namespace rr::bench
