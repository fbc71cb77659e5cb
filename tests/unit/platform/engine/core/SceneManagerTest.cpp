// Scene loads requested by game code: they wait for the end of the frame, the last request wins,
// a failed load keeps the current scene, and persistent objects outlive every load.
// The fixture build: 0 "First" (Old, Doomed, Late whose target is Old), 1 "Second" (New),
// 2 "Broken" (a reference to an unknown id).

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "platform/engine/core/SceneManager.hpp"

namespace rr::test {
namespace {

using Entries = std::vector<std::string>;

// Starts its tests from "First" with the load and one frame already behind it. Requests are made
// from inside a Probe's Update, since a load asked for in mid-frame is what the tests are about.
class SceneManagerTest : public EngineFixture {
protected:
    // The frame runs before the journal is cleared because a scene's Start calls fall in its first
    // frame, as New.Start shows below. Later journals then hold just what the test's own frames
    // cause.
    SceneManagerTest() {
        LoadBuildScene("First");
        Frame();
        Journal().clear();
    }

    /// Runs `request` from Old's Update in the next frame only.
    void RequestFromUpdate(std::function<void(Probe&)> request) {
        // The closure is mutable because `done` lives in it and has to outlast the frame. After a
        // failed load Old keeps updating, and without the flag it would ask again in each later
        // frame.
        Probe::script.update = [request = std::move(request), done = false](Probe& p) mutable {
            // The script runs in the Update of each probe, so the name picks out the one that
            // makes the request.
            if (done || p.ObjectName() != "Old") return;
            done = true;
            request(p);
        };
    }
};

TEST_F(SceneManagerTest, LoadRequestedMidOperationTakesEffectAtTheEndOfTheFrame) {
    // Witness for the old scene: the reference turns false once its object is destroyed.
    const Ref<GameObject> old = Object("old");
    bool requested = false;
    Probe::script.update = [&requested](Probe& p) {
        if (p.ObjectName() == "Old" && !requested) {
            requested = true;
            SceneManager::LoadScene("Second");
            // Read right after the request, the index is still 0, so the request has been noted
            // but not carried out.
            p.Note("requested, scene " + std::to_string(SceneManager::ActiveSceneBuildIndex()));
            p.Invoke("Fire", 0.0f);  // due in this frame, while the old scene is still there
        }
        // Late updates after Old in the same frame and still finds the old scene's objects.
        if (p.ObjectName() == "Late") p.Note(p.target ? "target alive" : "target gone");
    };
    Frame();

    // "--" opens a frame. The updates finish, the Invoke that has come due fires, then the old
    // objects go one at a time, OnDisable before OnDestroy, and last New wakes. New.Start is
    // missing here because it belongs to the next frame.
    EXPECT_EQ(Journal(), (Entries{"--", "Old.Update", "Old.requested, scene 0", "Doomed.Update", "Late.Update",
                                  "Late.target alive", "Old.Fire", "Old.OnDisable", "Old.OnDestroy", "Doomed.OnDisable",
                                  "Doomed.OnDestroy", "Late.OnDisable", "Late.OnDestroy", "New.Awake",
                                  "New.OnEnable"}));
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
    EXPECT_EQ(TheEngine().ActiveScene()->Name(), "Second");
    EXPECT_FALSE(old);

    Journal().clear();
    Frame();
    EXPECT_EQ(Journal(), (Entries{"--", "New.Start", "New.Update"}));
}

// `requests` makes its loads in order within one Update, and `loaded` names the scene that must be
// active after that frame.
struct RequestCase {
    const char* name;
    std::function<void()> requests;
    const char* loaded;
};
// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.name; }

class LastRequestTest : public SceneManagerTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(LastRequestTest, LastRequestOfTheFrameWins) {
    const Ref<GameObject> old = Object("old");
    // GetParam() is static, so the lambda needs no capture to reach the current case.
    RequestFromUpdate([](Probe&) { GetParam().requests(); });
    Frame();

    EXPECT_EQ(TheEngine().ActiveScene()->Name(), GetParam().loaded);
    // The name alone cannot prove a load in the case that ends with "First", which was active
    // before. The dead reference shows that the scene was really replaced by a new copy.
    EXPECT_FALSE(old) << "the scene was loaded anew";
    // A request that was overtaken leaves no error, although the broken scene and an index past
    // the end each log one when they are the request carried out.
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Requests, LastRequestTest,
    ::testing::Values(RequestCase{"NameAfterBrokenName",
                                  [] {
                                      SceneManager::LoadScene("Broken");
                                      SceneManager::LoadScene("Second");
                                  },
                                  "Second"},
                      RequestCase{"NameAfterIndex",
                                  [] {
                                      SceneManager::LoadScene(1);
                                      SceneManager::LoadScene("First");
                                  },
                                  "First"},
                      RequestCase{"IndexAfterOutOfRangeIndex",
                                  [] {
                                      SceneManager::LoadScene(9);
                                      SceneManager::LoadScene(1);
                                  },
                                  "Second"}),
    [](const auto& c) { return std::string(c.param.name); });

// Each of `errorParts` must occur somewhere in the single error line. The rest of the wording is
// left open.
struct FailedLoadCase {
    const char* name;
    std::function<void()> request;
    std::vector<const char*> errorParts;
};
void PrintTo(const FailedLoadCase& c, std::ostream* out) { *out << c.name; }

class FailedLoadTest : public SceneManagerTest, public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(FailedLoadTest, FailedLoadWritesOneErrorAndKeepsTheCurrentScene) {
    const Ref<GameObject> old = Object("old");
    RequestFromUpdate([](Probe&) { GetParam().request(); });
    Frame();

    EXPECT_EQ(TheEngine().ActiveScene()->Name(), "First") << "the scene as it was";
    // The same objects must still be there, with their references intact. A fresh copy of "First"
    // would pass the name check above but fail here.
    EXPECT_TRUE(old);
    EXPECT_TRUE(ProbeOf("late").target);
    const std::vector<std::string> errors = ErrorLines();
    // Fatal, because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    for (const char* part : GetParam().errorParts) EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
    EXPECT_EQ(JournalOf("Lost"), (Entries{"--"})) << "nothing of the broken scene ran";

    // One more frame shows that the kept scene simply goes on: the three updates come in their
    // usual order, with no second Awake or Start.
    Journal().clear();
    Frame();
    EXPECT_EQ(Journal(), (Entries{"--", "Old.Update", "Doomed.Update", "Late.Update"}));
}

// The build holds indices 0 to 2, so 3 is the first one past the end and -1 the first one below
// it.
INSTANTIATE_TEST_SUITE_P(
    Requests, FailedLoadTest,
    ::testing::Values(
        FailedLoadCase{"BrokenScene",
                       [] { SceneManager::LoadScene("Broken"); },
                       {"scenes/broken_ref.json", "objects[0].components[0].target", "unknown id \"ghost\""}},
        FailedLoadCase{"UnknownName", [] { SceneManager::LoadScene("Nowhere"); }, {"\"Nowhere\""}},
        FailedLoadCase{"IndexOutOfRange", [] { SceneManager::LoadScene(3); }, {"index 3", "3 scenes"}},
        FailedLoadCase{"NegativeIndex", [] { SceneManager::LoadScene(-1); }, {"index -1"}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(SceneManagerTest, PersistentObjectSurvivesLoadsAndItsReferencesIntoTheOldSceneReadAbsent) {
    // Taken before the load, so that the same probe can be asked about its target afterwards.
    const Ref<Probe> lateRef = ProbeOf("late");
    // Late leaves its scene before the load is requested. Its target Old stays behind and is
    // destroyed with "First".
    TheEngine().DontDestroyOnLoad(Object("late"));
    RequestFromUpdate([](Probe&) { SceneManager::LoadScene("Second"); });
    Frame();
    Journal().clear();
    Frames(2);

    ASSERT_TRUE(lateRef);
    EXPECT_FALSE(lateRef->target) << "Old went with its scene";
    // Late has no second Start, since it was started before the load. It now updates ahead of New:
    // persistent objects come before those of the active scene.
    EXPECT_EQ(Journal(), (Entries{"--", "New.Start", "Late.Update", "New.Update", "--", "Late.Update", "New.Update"}));
    EXPECT_EQ(lateRef->GetGameObject().GetScene(), &TheEngine().PersistentScene());
}

}  // namespace
}  // namespace rr::test
