#include "platform/engine/core/EngineServices.hpp"

#include "platform/engine/base/HookGuard.hpp"

namespace rr {

void EngineServices::FrameEnd() {
    // By index: a service's hook may create another service.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const std::shared_ptr<EngineService> keep = m_entries[i].service;
        GuardHook("an engine service", "OnFrameEnd", [&] { keep->OnFrameEnd(); });
    }
}

Status EngineServices::Keep() {
    std::string lost;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Status kept = m_entries[i].service->Keep();
        if (!kept) lost += (lost.empty() ? "" : "; ") + kept.Error();
    }
    if (!lost.empty()) return Fail(lost);
    return {};
}

void EngineServices::ApplicationPause(bool paused) {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const std::shared_ptr<EngineService> keep = m_entries[i].service;
        GuardHook("an engine service", "OnApplicationPause", [&] { keep->OnApplicationPause(paused); });
    }
}

void EngineServices::Clear() {
    while (!m_entries.empty()) {
        // Taken out of the list first, so that Find no longer sees it while it is destroyed.
        std::shared_ptr<EngineService> last = std::move(m_entries.back().service);
        m_entries.pop_back();
        last.reset();
    }
}

}  // namespace rr
