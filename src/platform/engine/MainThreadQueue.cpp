/*
 * Queues callbacks under a mutex and runs them in batches on whichever thread calls Drain.
 */
#include "platform/engine/MainThreadQueue.hpp"

namespace rr {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    {
        std::lock_guard lock(m_mutex);
        if (m_pending.empty()) return;
        m_running.swap(m_pending);
    }
    // Runs unlocked, so work may Post again without deadlocking; that waits for the next Drain.
    for (auto& work : m_running) work();
    m_running.clear();
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(m_mutex);
    return m_pending.empty();
}

}  // namespace rr
