#pragma once
// An engine with an empty active scene that a benchmark fills in code. Benchmarks destroy nothing
// while they run, so the component pointers Spawn returns stay valid for the whole benchmark; that
// is what lets the baselines loop over plain pointers.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"

namespace rr::bench {

class BenchWorld {
public:
    /// `frameSeconds` is the fixed real time per frame (a power of two keeps game time exact).
    explicit BenchWorld(double frameSeconds = 1.0 / 60.0);

    Engine& GetEngine() { return m_engine; }
    Scene& GetScene() { return *m_engine.ActiveScene(); }

    /// Creates `count` root objects with one `T` each, returned in creation order.
    template <class T>
    std::vector<T*> Spawn(std::size_t count);

    /// Runs `frames` frames, so that every Start has run and the engine's containers have grown to
    /// their steady size before anything is measured.
    void Settle(int frames = 120);

private:
    static EngineSettings SettingsFor(double frameSeconds);

    Engine m_engine;
};

template <class T>
std::vector<T*> BenchWorld::Spawn(std::size_t count) {
    std::vector<T*> spawned;
    spawned.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        spawned.push_back(&GetScene().CreateObject("Bench " + std::to_string(i)).template AddComponent<T>());
    return spawned;
}

}  // namespace rr::bench
