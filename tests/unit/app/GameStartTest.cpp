// Starting a game as every runner does: the first scene is there, a second start after a first
// begins from nothing the first one chose, and a game that cannot start says why and leaves no
// engine behind.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ads/GoogleMobileAdsConsentController.hpp"
#include "app/start/GameStart.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/render/PictureFixture.hpp"
#include "platform/vehicle/VehicleInput.hpp"
#include "state/Selection.hpp"

namespace rr::test {
namespace {

// Sets only the content folder; every other setting keeps its default.
EngineSettings ContentSettings(const std::filesystem::path& content) {
    EngineSettings settings;
    settings.contentDir = content;
    return settings;
}

// Console logging is a process-wide switch, so it is turned back on after each test for the tests
// that follow.
class GameStartTest : public ::testing::Test {
protected:
    GameStartTest() { Log::SetConsole(false); }
    ~GameStartTest() override { Log::SetConsole(true); }
};

TEST_F(GameStartTest, OpensOnTheSplashWithTheBuildListRead) {
    Result<std::unique_ptr<Engine>> game = StartGame(ContentSettings(kGameContent));
    // Stops the test here, since the lines below dereference the result.
    ASSERT_TRUE(game) << game.Error();
    ASSERT_NE((*game)->ActiveScene(), nullptr);
    EXPECT_EQ((*game)->ActiveScene()->BuildIndex(), scenes::kSplash);
    EXPECT_GT((*game)->Build().Count(), 2u);
}

// The inner block destroys the first engine before the second starts. The selection, the control
// type, the consent callback and the captured log are reached through static functions and can
// outlive it, so it is the second StartGame that must clear them.
TEST_F(GameStartTest, ASecondGameBeginsWithNothingTheFirstChose) {
    {
        Result<std::unique_ptr<Engine>> first = StartGame(ContentSettings(kGameContent));
        ASSERT_TRUE(first) << first.Error();
        Selection& chosen = Selection::Current();
        // Each value differs from the 0 expected later, so a field that is not reset shows up.
        chosen._index = 3;
        chosen.levelno = 7;
        chosen.CSides = 1;
        chosen.Control = 2;
        VehicleInput::SetControlType(MobileControlType::SteeringWheel);
        // Binds to a component of the first game's scene, which goes away with that engine at the
        // end of the block; the second game must not find the callback still set.
        GoogleMobileAdsConsentController::Showform() =
            Callback::Bind(*(*first)->ActiveScene()->Roots().front()->Components().front(), [] {});
        Log::Error("a line of the first game");
    }
    // Passes the empty alternative as the first scene, so the checks below look at what the start
    // itself resets, without naming a scene to open.
    Result<std::unique_ptr<Engine>> second =
        StartGame(ContentSettings(kGameContent), nullptr, std::monostate{});
    ASSERT_TRUE(second) << second.Error();
    const Selection& chosen = Selection::Current();
    EXPECT_EQ(chosen._index, 0);
    EXPECT_EQ(chosen.levelno, 0);
    EXPECT_EQ(chosen.CSides, 0);
    EXPECT_EQ(chosen.Control, 0);
    EXPECT_EQ(VehicleInput::ControlType(), MobileControlType::TouchScreen);
    EXPECT_FALSE(GoogleMobileAdsConsentController::Showform().IsSet());
    // Looks through all the captured lines, because the second start may have logged lines of its
    // own.
    for (const LogLine& line : Log::Captured()) EXPECT_NE(line.text, "a line of the first game");
}

TEST_F(GameStartTest, AGameThatCannotStartSaysWhyAndLeavesNoEngine) {
    TempFolder content;
    // The list names Splash.json but that file is never written, so the second case gets past the
    // list and fails on the scene.
    std::ofstream(content.Path() / "build.json")
        << R"({"scenes": [{"name": "Splash", "file": "Splash.json"}]})";
    // The cases fail one step later each time: no build list, a list whose scene file is absent,
    // then the real content asked for a scene it does not have.
    const struct {
        std::filesystem::path content;
        FirstScene first;
        std::string said;  // a part of the reason
    } cases[] = {
        {content.Path() / "missing", scenes::kSplash, "build.json"},
        {content.Path(), scenes::kSplash, "Splash.json"},
        {kGameContent, std::string_view("NoSuchScene"), "NoSuchScene"},
    };
    for (const auto& c : cases) {
        Result<std::unique_ptr<Engine>> game = StartGame(ContentSettings(c.content), nullptr, c.first);
        EXPECT_FALSE(game) << c.said;
        EXPECT_NE(game.Error().find(c.said), std::string::npos) << game.Error();
        // Checked while the failed result is still in scope, so it shows that the failure itself
        // left no current engine, not that a destructor tidied up afterwards.
        EXPECT_EQ(Engine::TryCurrent(), nullptr) << c.said;
    }
}

}  // namespace
}  // namespace rr::test
