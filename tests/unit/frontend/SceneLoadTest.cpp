// SceneLoad leads on to the main menu: its scene starts, and at the end of that first frame build
// scene 1 replaces it. Over the unit tests' fixture build (0 "First", 1 "Second", of Probes).

#include <gtest/gtest.h>

#include <memory>

#include "frontend/SceneLoad.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/Probe.hpp"
#include "platform/engine/core/Scene.hpp"

namespace rr {
namespace {

TEST(SceneLoadTest, LoadsBuildSceneOneAtTheEndOfItsScenesFirstFrame) {
    Log::SetConsole(false);
    test::Probe::Register();
    EngineSettings settings;
    settings.contentDir = ROADRULES_SOURCE_DIR "/tests/fixtures/unit/content";
    Engine engine(settings);
    const Status read = engine.ReadBuildList();
    ASSERT_TRUE(read) << read.Error();

    auto scene = std::make_unique<Scene>("Leader", -1);
    scene->CreateObject("Loader").AddComponent<SceneLoad>();
    engine.SetActiveScene(std::move(scene));
    ASSERT_EQ(engine.ActiveScene()->Name(), "Leader");  // nothing happens before the first frame

    engine.RunFrame();
    EXPECT_EQ(engine.ActiveScene()->Name(), "Second");
    EXPECT_EQ(engine.ActiveScene()->BuildIndex(), 1);
    Log::SetConsole(true);
}

}  // namespace
}  // namespace rr
