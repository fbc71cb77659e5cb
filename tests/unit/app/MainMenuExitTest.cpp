// The menu's exit control asks "quit?" in the alert dialog and quits only on Yes. Quitting leaves
// nothing a play script can read, so this drives the shipped menu scene directly.

#include <gtest/gtest.h>

#include <string_view>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/SceneLoader.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr {
namespace {

class MainMenuExitTest : public ::testing::Test {
protected:
    MainMenuExitTest() : m_engine(Settings()) {
        SceneLoadResult loaded =
            SceneLoader(m_engine.Settings().contentDir).Load("scenes/MainMenu.json", "MainMenu", 1);
        if (!loaded) {
            ADD_FAILURE() << loaded.Error();
            return;
        }
        m_engine.SetActiveScene(loaded.Take());
        m_engine.RunFrame();
    }
    ~MainMenuExitTest() override { Log::SetConsole(true); }

    static EngineSettings Settings() {
        Log::SetConsole(false);
        EngineSettings settings;
        settings.contentDir = ROADRULES_SOURCE_DIR "/content";
        return settings;
    }
    GameObject* Object(std::string_view id) const {
        return m_engine.ActiveScene() ? m_engine.ActiveScene()->FindById(id) : nullptr;
    }
    /// Clicks a button as a tap would; false when it is hidden, not interactable or missing.
    bool Click(std::string_view id) {
        GameObject* o = Object(id);
        Button* button = o ? o->GetComponent<Button>() : nullptr;
        return button && button->Click();
    }

    Engine m_engine;
};

TEST_F(MainMenuExitTest, AsksFirstAndQuitsOnYes) {
    ASSERT_TRUE(Click("exitButton"));
    EXPECT_FALSE(m_engine.QuitRequested());
    ASSERT_NE(Object("alertPanel"), nullptr);
    EXPECT_TRUE(Object("alertPanel")->ActiveSelf());
    EXPECT_EQ(Object("alertMessage")->GetComponent<Text>()->text, "quit?");

    ASSERT_TRUE(Click("alertYes"));
    EXPECT_TRUE(m_engine.QuitRequested());
}

TEST_F(MainMenuExitTest, NoKeepsTheGameRunning) {
    ASSERT_TRUE(Click("exitButton"));
    ASSERT_TRUE(Click("alertNo"));
    EXPECT_FALSE(m_engine.QuitRequested());
    EXPECT_FALSE(Object("alertPanel")->ActiveSelf());
    // Asking again after No works the same way.
    ASSERT_TRUE(Click("exitButton"));
    ASSERT_TRUE(Click("alertYes"));
    EXPECT_TRUE(m_engine.QuitRequested());
}

}  // namespace
}  // namespace rr
