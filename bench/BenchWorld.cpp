#include "BenchWorld.hpp"

#include <memory>

namespace rr::bench {

BenchWorld::BenchWorld(double frameSeconds) : m_engine(SettingsFor(frameSeconds)) {
    m_engine.SetActiveScene(std::make_unique<Scene>("bench", -1));
}

void BenchWorld::Settle(int frames) {
    for (int i = 0; i < frames; ++i) m_engine.RunFrame();
}

EngineSettings BenchWorld::SettingsFor(double frameSeconds) {
    EngineSettings settings;  // no data directory: preferences in memory, no files
    settings.frameSeconds = frameSeconds;
    return settings;
}

}  // namespace rr::bench
