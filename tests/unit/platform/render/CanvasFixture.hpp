#pragma once
// A scene of UI loaded from JSON text into an engine of its own, and its objects by id (the
// canvas drawing tests and the window's hit tests share it).

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/SceneLoader.hpp"

namespace rr::test {

class CanvasDrawerTest : public ::testing::Test {
public:
    void Load(const std::string& json) {
        SceneLoadResult loaded = SceneLoader(".").LoadText(json, "canvas.json", "Canvas", -1);
        if (!loaded) throw std::runtime_error(loaded.Error());
        m_engine.SetActiveScene(loaded.Take());
    }
    GameObject& Object(std::string_view id) {
        GameObject* o = m_engine.ActiveScene()->FindById(id);
        if (!o) o = m_engine.PersistentScene().FindById(id);
        if (!o) throw std::runtime_error("no object " + std::string(id));
        return *o;
    }

protected:
    Engine m_engine;
};

}  // namespace rr::test
