#pragma once
// One event of an ad (loaded, paid, closed, ...): the handlers the game added, run in the order
// they were added each time the SDK raises it. Handlers whose owner component is gone are skipped
// and dropped; a destroyed ad has no handlers left.

#include <utility>
#include <vector>

#include "platform/adsdk/AdCallback.hpp"

namespace rr {

template <class... Args>
class AdEvent {
public:
    /// Adds a handler for every later raise; returns an id for Remove.
    int Add(AdCallback<Args...> handler) {
        m_handlers.emplace_back(m_nextId, std::move(handler));
        return m_nextId++;
    }
    void Remove(int id) {
        std::erase_if(m_handlers, [id](const auto& entry) { return entry.first == id; });
    }
    void Clear() { m_handlers.clear(); }
    /// No handler that could still run.
    bool Empty() const {
        for (const auto& entry : m_handlers)
            if (entry.second.CanRun()) return false;
        return true;
    }

    /// Called by the SDK. Runs the handlers as they were when it began: a handler added, removed or
    /// cleared meanwhile takes effect from the next raise.
    void Raise(const Args&... args) {
        if (m_handlers.empty()) return;
        const std::vector<std::pair<int, AdCallback<Args...>>> handlers = m_handlers;
        for (const auto& entry : handlers) entry.second(args...);
        std::erase_if(m_handlers, [](const auto& entry) { return !entry.second.CanRun(); });
    }

private:
    std::vector<std::pair<int, AdCallback<Args...>>> m_handlers;
    int m_nextId = 1;
};

}  // namespace rr
