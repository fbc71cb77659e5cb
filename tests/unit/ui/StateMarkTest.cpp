// A state mark follows its state every frame, whatever changed it, and a mark of a state the game
// does not have says so once and stays off.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/PlayerPrefs.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "state/Selection.hpp"
#include "ui/StateMark.hpp"

namespace rr {
namespace {

// Runs state marks through whole engine frames and judges them by the Image that sits on the same
// object. The fixture gives each test its own engine with one active scene. A test places marks in
// that scene with Mark, calls RunFrame, and then checks which images are enabled. Console logging
// is off while a test runs and is switched back on afterwards.
class StateMarkTest : public ::testing::Test {
protected:
    StateMarkTest() {
        Log::SetConsole(false);
        auto scene = std::make_unique<Scene>("t", -1);
        // Taken before the move below, which leaves the local pointer empty; Mark needs it to add
        // objects.
        m_scene = scene.get();
        m_engine.SetActiveScene(std::move(scene));
    }
    ~StateMarkTest() override { Log::SetConsole(true); }

    /// A tick that shows while `state` reads `value`.
    Image& Mark(const std::string& state, int value) {
        GameObject& object = m_scene->CreateObject("Mark");
        Image& image = object.AddComponent<Image>();
        StateMark& mark = object.AddComponent<StateMark>();
        mark.state = state;
        mark.value = value;
        return image;
    }

    Engine m_engine;
    Scene* m_scene = nullptr;
};

TEST_F(StateMarkTest, FollowsTheSchemeAndTheSavedSwitches) {
    Image& buttons = Mark("Control", 0);
    Image& wheel = Mark("Control", 2);
    Image& musicOff = Mark("music", 1);
    m_engine.RunFrame();
    EXPECT_TRUE(buttons.IsEnabled());
    EXPECT_FALSE(wheel.IsEnabled());
    EXPECT_FALSE(musicOff.IsEnabled()) << "an absent key reads as on";

    // The marks already exist and have run one frame, so the second frame shows that they read
    // their state again. With Control going from 0 to 2, the mark for 0 goes off and the mark for
    // 2 comes on.
    Selection::Current().Control = 2;
    PlayerPrefs::SetInt("music", 1);
    m_engine.RunFrame();
    EXPECT_FALSE(buttons.IsEnabled());
    EXPECT_TRUE(wheel.IsEnabled());
    EXPECT_TRUE(musicOff.IsEnabled());
}

TEST_F(StateMarkTest, WithoutAPlayerVehicleTheEngineIsOffAndNoIndicatorFlashes) {
    Image& stopped = Mark("engine", 0);
    Image& off = Mark("indicator", 0);
    Image& left = Mark("indicator", 1);
    m_engine.RunFrame();
    EXPECT_TRUE(stopped.IsEnabled());
    EXPECT_TRUE(off.IsEnabled());
    EXPECT_FALSE(left.IsEnabled());
}

TEST_F(StateMarkTest, AnUnknownStateIsNamedAndTheMarkStaysOff) {
    // Drops lines captured earlier, so the count below covers this test alone.
    Log::ClearCapture();
    Image& mark = Mark("weather", 0);
    m_engine.RunFrame();
    EXPECT_FALSE(mark.IsEnabled());
    // Each matching error line adds one, so both silence and a repeated message fail the check.
    int named = 0;
    for (const LogLine& line : Log::Captured())
        named += line.level == LogLevel::Error && line.text.find("no state \"weather\"") != std::string::npos;
    EXPECT_EQ(named, 1);
}

}  // namespace
}  // namespace rr
