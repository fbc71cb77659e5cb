#pragma once
// Probe: a component that writes every hook it receives into a shared journal as "<object>.<hook>",
// so a test can compare the exact order of the engine's calls. A test gives probes behaviour through
// Probe::script; each hook writes its entry first and then runs the script's entry for that hook.
//
// The fixture content (tests/fixtures/unit/content) is built from probes, so every engine test
// registers the type with Probe::Register() before it loads a scene.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/engine/core/EventList.hpp"
#include "platform/engine/core/GameObject.hpp"

namespace rr::test {

/// The entries written since the last Probe::Reset(), in order.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

/// The error lines captured since the last Log::ClearCapture(), in order.
inline std::vector<std::string> ErrorLines() {
    std::vector<std::string> lines;
    for (const LogLine& line : Log::Captured())
        if (line.level == LogLevel::Error) lines.push_back(line.text);
    return lines;
}

/// The content directory of the engine fixtures: a build list of small probe scenes.
inline std::filesystem::path FixtureContent() {
    return std::filesystem::path(ROADRULES_SOURCE_DIR) / "tests" / "fixtures" / "unit" / "content";
}

class Probe;

/// What probes do on each hook besides writing their entry; empty entries do nothing.
struct ProbeScript {
    std::function<void(Probe&)> awake, onEnable, onDisable, start, update, destroy, fire;
};

class Probe : public Component {
public:
    int value = 0;
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> targets;
    Ref<Probe> peer;
    EventList onFire;

    /// Shared by every probe; Reset() empties it.
    static inline ProbeScript script;

    static void Describe(TypeBuilder<Probe>& t) {
        t.Field("value", &Probe::value)
            .Field("target", &Probe::target)
            .Field("targets", &Probe::targets)
            .Field("peer", &Probe::peer)
            .Field("onFire", &Probe::onFire)
            .Op("Fire", &Probe::Fire)
            .Op("Bump", &Probe::Bump);
    }
    /// Registers the type as "Probe"; calling it again changes nothing.
    static void Register() { ComponentRegistry::Instance().Register<Probe>("Probe"); }
    /// Empties the journal and the script, so each test starts from nothing.
    static void Reset() {
        Journal().clear();
        script = {};
    }

    const std::string& ObjectName() const { return GetGameObject().Name(); }
    void Note(std::string_view what) const { Journal().push_back(ObjectName() + "." + std::string(what)); }

    void Awake() override { Hook("Awake", script.awake); }
    void OnEnable() override { Hook("OnEnable", script.onEnable); }
    void OnDisable() override { Hook("OnDisable", script.onDisable); }
    void Start() override { Hook("Start", script.start); }
    void Update() override { Hook("Update", script.update); }
    void OnDestroy() override { Hook("OnDestroy", script.destroy); }

    /// An operation without an argument, for delayed calls and event lists.
    void Fire() { Hook("Fire", script.fire); }
    /// An operation with an integer argument.
    void Bump(int by) {
        value += by;
        Note("Bump" + std::to_string(by));
    }

private:
    void Hook(std::string_view name, const std::function<void(Probe&)>& behaviour) {
        Note(name);
        if (behaviour) behaviour(*this);
    }
};

}  // namespace rr::test
