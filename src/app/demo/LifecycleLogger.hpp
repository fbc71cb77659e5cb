#pragma once
// Writes a log line for each lifecycle hook it receives ("Car: Awake"), so the built-in demo
// scene and the engine's fixture scenes show the engine's order of calls.

#include <string>

#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class LifecycleLogger : public Component {
public:
    std::string label;    ///< the line's prefix; the object's name when empty
    int updatesToLog = 1;  ///< how many Update calls to report (then it stays quiet)

    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void OnDisable() override { Write("OnDisable"); }
    void Start() override { Write("Start"); }
    void Update() override;
    void OnApplicationPause(bool paused) override { Write(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)"); }
    void OnApplicationQuit() override { Write("OnApplicationQuit"); }
    void OnDestroy() override { Write("OnDestroy"); }

    static void Describe(TypeBuilder<LifecycleLogger>& t);

private:
    void Write(const char* hook) const;
    int m_updatesLogged = 0;
};

}  // namespace rr
