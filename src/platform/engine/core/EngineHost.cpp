/*
 * Records and logs each address instead of opening it, reporting success every time, and reads
 * time from a steady clock whose zero is arbitrary, so only differences count.
 */
#include "platform/engine/core/EngineHost.hpp"

#include <chrono>

#include "platform/engine/base/Log.hpp"

namespace rr {

bool HeadlessHost::OpenURL(std::string_view url) {
    m_openedUrls.emplace_back(url);
    Log::Info("Opening URL: " + std::string(url));
    return true;
}

double HeadlessHost::NowSeconds() const {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace rr
