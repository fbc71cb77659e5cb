#include "level/GamePlayScript.hpp"

#include <climits>

#include "LevelFixture.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/engine/core/PlayerPrefs.hpp"
#include "platform/engine/core/Time.hpp"
#include "state/PreferenceKeys.hpp"

namespace rr::test {
namespace {

class GamePlayScriptTest : public LevelFixture {
protected:
    void LoadBareController() { Load(R"([{"id": "game", "components": [{"type": "GamePlayScript"}]}])"); }
    GamePlayScript& Game() { return Get<GamePlayScript>("game"); }
};

// A controller whose scene gave it nothing: every operation and every routine step writes an
// error line where it needs an element and goes on; none of them crashes.
TEST_F(GamePlayScriptTest, EmptySceneArraysNeverCrash) {
    LoadBareController();
    Frames(1);
    EXPECT_EQ(GamePlayScript::Instance.Get(), &Game());
    const ComponentType* type = ComponentRegistry::Instance().Find("GamePlayScript");
    ASSERT_NE(type, nullptr);
    Game().tsignal = Game().psignal = true;
    Game().RightIndi = Game().LeftIndi = true;
    for (const char* name : {"Complete", "Pause", "resumee", "Touch", "tilt", "Steering", "LeftIndicatorbtn",
                             "RightIndicatorbtn", "breakbtn", "Engine", "drag0", "drag1", "musicoff",
                             "musicon", "Souundsoff", "Soundson", "SkipLevel", "Fail"}) {
        const OperationInfo* op = type->FindOperation(name);
        ASSERT_NE(op, nullptr) << name;
        op->call(Game(), {});
    }
    Time::SetTimeScale(1.0f);
    Frames(600);  // set-up, completion, brake and engine routines run to their ends
    EXPECT_FALSE(Errors().empty());
    EXPECT_EQ(Game().Ins, 2);
    EXPECT_EQ(PlayerPrefs::GetInt(prefs::kTotalCash), 10000);
}

TEST_F(GamePlayScriptTest, CompletionPayStopsAtTheLargestValue) {
    LoadBareController();
    Frames(1);
    struct Case {
        int before;
        int after;
    };
    const Case cases[] = {
        {0, 10000}, {-4000, 6000}, {INT_MAX - 10000, INT_MAX}, {INT_MAX - 9999, INT_MAX}, {INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetInt(prefs::kTotalCash, c.before);
        Game().Complete();
        EXPECT_EQ(PlayerPrefs::GetInt(prefs::kTotalCash), c.after) << c.before;
    }
}

TEST_F(GamePlayScriptTest, FailActsOncePerLevelLoad) {
    LoadBareController();
    Game().Fail();  // before the set-up: the guard is not armed yet
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    Frames(1);
    Game().Fail();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    Time::SetTimeScale(1.0f);
    Game().Fail();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(GamePlayScriptTest, InstanceReadsAbsentOnceItsSceneIsGone) {
    LoadBareController();
    Frames(1);
    ASSERT_TRUE(GamePlayScript::Instance);
    Load("[]");
    EXPECT_FALSE(GamePlayScript::Instance);
}

}  // namespace
}  // namespace rr::test
