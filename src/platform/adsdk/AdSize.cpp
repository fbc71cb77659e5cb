/*
 * Builds banner sizes that are at least 1 dp each way, replacing bad input with a usable size and
 * an error line, and derives an adaptive banner's height from its width.
 */
#include "platform/adsdk/AdSize.hpp"

#include <algorithm>
#include <cmath>

#include "platform/adsdk/AdNetwork.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr {
namespace {

constexpr int kMinAdaptiveHeight = 50;
constexpr int kMaxAdaptiveHeight = 90;

// With no engine or no network, the width comes from default-made settings, so a size can still be
// worked out.
int ScreenWidthDp() {
    if (Engine::TryCurrent())
        if (const AdNetwork* network = AdNetwork::Current("AdSize")) return network->Settings().screenWidthDp;
    return AdNetworkSettings{}.screenWidthDp;
}

}  // namespace

AdSize::AdSize(int width, int height) : m_width(width), m_height(height), m_type(Type::Standard) {
    if (width >= 1 && height >= 1) return;
    Log::Error("AdSize: " + std::to_string(width) + "x" + std::to_string(height) +
               " is not a size; using the standard banner, 320x50");
    // Both sides are replaced even if only one is bad: 0x250 becomes 320x50, not 320x250.
    m_width = 320;
    m_height = 50;
}

AdSize AdSize::CurrentOrientationAnchoredAdaptive(int width) {
    int w = width == kFullWidth ? ScreenWidthDp() : width;
    if (w < 1) {
        Log::Error("AdSize: an adaptive banner " + std::to_string(width) +
                   " dp wide is not a size; using the screen's width");
        w = ScreenWidthDp();
    }
    // 15% of the width, rounded, then clamped: 320 gives 48 and so 50, 400 gives 60, 800 gives 120
    // and so 90.
    const int h = std::clamp(static_cast<int>(std::lround(w * 0.15)), kMinAdaptiveHeight, kMaxAdaptiveHeight);
    return {w, h, Type::AnchoredAdaptive};
}

std::string AdSize::ToString() const {
    const std::string size = std::to_string(m_width) + "x" + std::to_string(m_height);
    return m_type == Type::AnchoredAdaptive ? "adaptive " + size : size;
}

}  // namespace rr
