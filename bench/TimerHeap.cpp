/*
 * Keeps timers in a vector ordered by the standard heap algorithms, where Later's reversed
 * comparison puts the earliest time at the front.
 */
#include "TimerHeap.hpp"

#include <algorithm>
#include <utility>

namespace rr::bench {

TimerHeap::TimerHeap(std::size_t capacity) {
    m_timers.reserve(capacity);
}

void TimerHeap::Add(double at, std::function<void()> callback) {
    m_timers.push_back({at, std::move(callback)});
    std::push_heap(m_timers.begin(), m_timers.end(), Later{});
}

void TimerHeap::RunDue(double now) {
    while (!m_timers.empty() && m_timers.front().at <= now) {
        std::pop_heap(m_timers.begin(), m_timers.end(), Later{});
        // The timer leaves the heap before its callback runs, since the callback may call Add and
        // reallocate the vector.
        std::function<void()> callback = std::move(m_timers.back().callback);
        m_timers.pop_back();
        callback();
    }
}

}  // namespace rr::bench
