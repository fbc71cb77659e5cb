/*
 * Two vectors trade places under the lock, so posting threads wait for a swap at most and the
 * callbacks run with the mutex free.
 */
#include "platform/engine/base/MainThreadQueue.hpp"

#include "platform/engine/base/HookGuard.hpp"

namespace rr {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(work));
    m_hasPending.store(true, std::memory_order_release);
}

void MainThreadQueue::Drain() {
    if (!m_hasPending.load(std::memory_order_acquire)) return;
    {
        std::lock_guard lock(m_mutex);
        // A callback that posts again fills m_pending, not the vector being walked, so its work
        // waits for the next drain.
        m_running.swap(m_pending);
        m_hasPending.store(false, std::memory_order_relaxed);
    }
    for (auto& work : m_running) GuardHook("a main-thread callback", "its run", work);
    m_running.clear();
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(m_mutex);
    return m_pending.empty();
}

}  // namespace rr
