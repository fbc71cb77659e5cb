#pragma once
// A fixture for the level's components: an engine with an in-memory preference store, a scene
// built from JSON text, frames stepped one at a time, and the error lines written since the
// scene loaded.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/SceneLoader.hpp"

namespace rr::test {

class LevelFixture : public ::testing::Test {
protected:
    LevelFixture() {
        Log::SetConsole(false);
        Log::ClearCapture();
        m_engine.emplace();
    }
    ~LevelFixture() override {
        m_engine.reset();
        Log::SetConsole(true);
    }

    Engine& TheEngine() { return *m_engine; }

    /// Makes the scene `{"objects": <objects>}` active (Awake and OnEnable done, no frame yet).
    void Load(const std::string& objects) {
        SceneLoadResult loaded =
            SceneLoader(".").LoadText("{\"objects\": " + objects + "}", "fixture.json", "Fixture", 2);
        if (!loaded) throw std::runtime_error("fixture scene: " + loaded.Error());
        m_engine->SetActiveScene(loaded.Take());
        Log::ClearCapture();
    }

    void Frames(int count) { m_engine->RunFrames(static_cast<std::uint64_t>(count)); }

    GameObject& Object(std::string_view id) {
        GameObject* o = m_engine->ActiveScene() ? m_engine->ActiveScene()->FindById(id) : nullptr;
        if (!o) throw std::runtime_error("no object " + std::string(id));
        return *o;
    }
    template <class T>
    T& Get(std::string_view id) {
        T* c = Object(id).GetComponent<T>();
        if (!c) throw std::runtime_error("object " + std::string(id) + " lacks the component");
        return *c;
    }

    static std::vector<std::string> Lines(LogLevel level) {
        std::vector<std::string> out;
        for (const LogLine& l : Log::Captured())
            if (l.level == level) out.push_back(l.text);
        return out;
    }
    static std::vector<std::string> Errors() { return Lines(LogLevel::Error); }
    static int Count(const std::string& line) {
        int n = 0;
        for (const LogLine& l : Log::Captured()) n += l.text == line;
        return n;
    }

private:
    std::optional<Engine> m_engine;
};

}  // namespace rr::test
