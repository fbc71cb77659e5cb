#pragma once
// A test fixture that owns an engine over the probe fixture content, loads fixture scenes into it
// and steps it one frame at a time, writing a "--" entry into the journal before each frame so
// an expected journal reads frame by frame.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Probe.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/SceneLoader.hpp"

namespace rr::test {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        Probe::Register();
        Probe::Reset();
        Log::ClearCapture();
        Restart({});
    }
    ~EngineFixture() override {
        Probe::Reset();  // before the teardown hooks run, so no script outlives the test's locals
        m_engine.reset();
    }

    /// Replaces the engine by a new one with `settings`; a content directory left at its default
    /// means the fixture content. The build list is read.
    void Restart(EngineSettings settings) {
        Probe::script = {};
        m_engine.reset();
        if (settings.contentDir.empty() || settings.contentDir == EngineSettings{}.contentDir)
            settings.contentDir = FixtureContent();
        m_engine.emplace(std::move(settings));
        if (const Status read = m_engine->ReadBuildList(); !read) ADD_FAILURE() << read.Error();
    }

    Engine& TheEngine() { return *m_engine; }

    /// Loads a fixture scene file (relative to the fixture content) and makes it the active scene.
    void LoadFile(const std::string& file) {
        SceneLoadResult loaded = SceneLoader(FixtureContent()).Load(file, file, -1);
        if (!loaded) throw std::runtime_error("fixture scene failed to load: " + loaded.Error());
        m_engine->SetActiveScene(loaded.Take());
    }
    /// Loads a scene of the fixture build list now.
    void LoadBuildScene(std::string_view name) {
        if (const Status loaded = m_engine->LoadSceneNow(name); !loaded)
            throw std::runtime_error("fixture build scene: " + loaded.Error());
    }

    void Frame() {
        Journal().push_back("--");
        m_engine->RunFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    /// The active scene's object with this file id; a missing one fails the test.
    GameObject& Object(std::string_view id) {
        Scene* scene = m_engine->ActiveScene();
        GameObject* object = scene ? scene->FindById(id) : nullptr;
        if (!object) throw std::runtime_error("no object with id " + std::string(id) + " in the active scene");
        return *object;
    }
    Probe& ProbeOf(std::string_view id) {
        Probe* probe = Object(id).GetComponent<Probe>();
        if (!probe) throw std::runtime_error("object " + std::string(id) + " has no probe");
        return *probe;
    }

    /// The journal's frame markers and the entries that contain `word`, in order.
    static std::vector<std::string> JournalOf(std::string_view word) {
        std::vector<std::string> entries;
        for (const std::string& e : Journal())
            if (e == "--" || e.find(word) != std::string::npos) entries.push_back(e);
        return entries;
    }
    /// How many times the journal holds `entry`.
    static int Count(std::string_view entry) {
        int n = 0;
        for (const std::string& e : Journal()) n += e == entry;
        return n;
    }
    /// Whether the journal holds `entry`.
    static bool Noted(std::string_view entry) { return Count(entry) > 0; }

private:
    std::optional<Engine> m_engine;
};

}  // namespace rr::test
