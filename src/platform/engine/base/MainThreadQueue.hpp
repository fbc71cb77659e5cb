#pragma once
// Work handed to the main thread by other threads (SDK completions). Drained at the start of each
// frame; callbacks posted while draining run in the next frame.

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace rr {

class MainThreadQueue {
public:
    /// Thread-safe.
    void Post(std::function<void()> work);
    /// Main thread: runs what was posted before this call, in order.
    void Drain();
    bool Empty() const;

private:
    mutable std::mutex m_mutex;
    std::atomic<bool> m_hasPending{false};  // lets an idle frame skip the lock
    std::vector<std::function<void()>> m_pending;
    std::vector<std::function<void()>> m_running;
};

}  // namespace rr
