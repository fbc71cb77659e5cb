// The order of a component's hooks: on scene load, on activation and deactivation, and around the
// first frame. The fixture scene scenes/lifecycle.json is, in file order:
//   A   (active)    two probes, the first with peer -> C's probe (a forward reference)
//   B   (inactive)  a probe, and a child B1 with a probe
//   C   (active)    a probe with value 7, and a child C1 whose probe is disabled

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "platform/engine/core/SceneLoader.hpp"

namespace rr::test {
namespace {

using Entries = std::vector<std::string>;

class LifecycleTest : public EngineFixture {
protected:
    void LoadLifecycle() {
        LoadFile("scenes/lifecycle.json");
    }
};

TEST_F(LifecycleTest, LoadAwakesThenEnablesEachComponentInFileOrderOnceEveryFieldIsSet) {
    Probe::script.awake = [](Probe& p) {
        if (p.peer) p.Note("peer=" + std::to_string(p.peer->value));
    };
    LoadLifecycle();

    // A's Awake already sees C's field, though C comes later in the file; the inactive B and its
    // child wait; C1's disabled probe is awoken but not enabled.
    EXPECT_EQ(Journal(), (Entries{"A.Awake", "A.peer=7", "A.OnEnable", "A.Awake", "A.OnEnable", "C.Awake",
                                  "C.OnEnable", "C1.Awake"}));
}

TEST_F(LifecycleTest, StartRunsOnceAtTheStartOfTheFirstFrameBeforeAnyUpdate) {
    LoadLifecycle();
    Journal().clear();
    Frames(2);

    EXPECT_EQ(Journal(), (Entries{"--", "A.Start", "A.Start", "C.Start", "A.Update", "A.Update", "C.Update",  //
                                  "--", "A.Update", "A.Update", "C.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsNothingUntilFirstActivatedThenAwakeOnEnableAndStart) {
    LoadLifecycle();
    Frames(3);
    for (const std::string& entry : Journal()) EXPECT_NE(entry[0], 'B') << entry;

    Journal().clear();
    Object("b").SetActive(true);
    EXPECT_EQ(Journal(), (Entries{"B.Awake", "B.OnEnable", "B1.Awake", "B1.OnEnable"}));

    Journal().clear();
    Frame();
    EXPECT_EQ(Journal(), (Entries{"--", "B.Start", "B1.Start", "A.Update", "A.Update", "C.Update", "B.Update",
                                  "B1.Update"}));
}

TEST_F(LifecycleTest, DeactivationDisablesTheHierarchyAndReactivationOnlyReEnablesIt) {
    LoadLifecycle();
    Object("b").SetActive(true);
    Frame();

    Journal().clear();
    Object("b").SetActive(false);
    EXPECT_FALSE(Object("b1").ActiveInHierarchy());
    EXPECT_TRUE(Object("b1").ActiveSelf());
    Frame();
    EXPECT_EQ(Journal(), (Entries{"B.OnDisable", "B1.OnDisable", "--", "A.Update", "A.Update", "C.Update"}));

    // No second Awake or Start: they run once in a component's life.
    Journal().clear();
    Object("b").SetActive(true);
    Frame();
    EXPECT_EQ(Journal(), (Entries{"B.OnEnable", "B1.OnEnable", "--", "A.Update", "A.Update", "C.Update", "B.Update",
                                  "B1.Update"}));
}

TEST_F(LifecycleTest, ObjectShownHiddenAndShownAgainBeforeItsFirstFrameStartsOnce) {
    LoadLifecycle();
    Object("b").SetActive(true);
    Object("b").SetActive(false);
    Object("b").SetActive(true);
    Frames(2);

    EXPECT_EQ(Count("B.Awake"), 1);
    EXPECT_EQ(Count("B.OnEnable"), 2);
    EXPECT_EQ(Count("B.Start"), 1);
    EXPECT_EQ(Count("B.Update"), 2);
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledStartedOrUpdatedUntilEnabled) {
    LoadLifecycle();
    Frames(2);
    EXPECT_FALSE(Noted("C1.OnEnable"));
    EXPECT_FALSE(Noted("C1.Start"));
    EXPECT_FALSE(Noted("C1.Update"));

    Journal().clear();
    ProbeOf("c1").SetEnabled(true);
    Frame();
    EXPECT_EQ(Journal(), (Entries{"C1.OnEnable", "--", "C1.Start", "A.Update", "A.Update", "C.Update", "C1.Update"}));

    Journal().clear();
    ProbeOf("c1").SetEnabled(false);
    Frame();
    EXPECT_EQ(Journal(), (Entries{"C1.OnDisable", "--", "A.Update", "A.Update", "C.Update"}));
}

TEST_F(LifecycleTest, ComponentEnabledDuringUpdateStartsAndUpdatesFromTheNextFrame) {
    LoadLifecycle();
    Frame();
    Probe::script.update = [this](Probe& p) {
        if (&p == &ProbeOf("a")) ProbeOf("c1").SetEnabled(true);
    };
    Journal().clear();
    Frames(2);

    EXPECT_EQ(Journal(), (Entries{"--", "A.Update", "C1.OnEnable", "A.Update", "C.Update",  //
                                  "--", "C1.Start", "A.Update", "A.Update", "C.Update", "C1.Update"}));
}

TEST_F(LifecycleTest, ComponentReEnabledDuringUpdateUpdatesFromTheNextFrame) {
    LoadLifecycle();
    ProbeOf("c1").SetEnabled(true);
    Frame();
    ProbeOf("c1").SetEnabled(false);
    // Already started, so the re-enable puts it straight back on the update list, behind the
    // components this frame's loop still has to visit.
    Probe::script.update = [this](Probe& p) {
        if (&p == &ProbeOf("a")) ProbeOf("c1").SetEnabled(true);
    };
    Journal().clear();
    Frames(2);

    EXPECT_EQ(Journal(), (Entries{"--", "A.Update", "C1.OnEnable", "A.Update", "C.Update",  //
                                  "--", "A.Update", "A.Update", "C.Update", "C1.Update"}));
}

TEST_F(LifecycleTest, ComponentDestroyedBeforeItsFirstFrameIsNeverStartedOrUpdated) {
    LoadLifecycle();
    ProbeOf("c1").SetEnabled(true);
    TheEngine().Destroy(Object("c"));  // C1 goes with its parent
    TheEngine().Destroy(*Object("a").Components()[1]);
    Journal().clear();
    Frames(2);

    EXPECT_EQ(Journal(), (Entries{"--", "A.Start", "A.Update", "A.OnDisable", "A.OnDestroy", "C.OnDisable",
                                  "C.OnDestroy", "C1.OnDisable", "C1.OnDestroy",  //
                                  "--", "A.Update"}));
}

TEST_F(LifecycleTest, ComponentDestroyedByAnEarlierStartOfTheSameFrameIsNeverStarted) {
    LoadLifecycle();
    Probe::script.start = [this](Probe& p) {
        if (&p == &ProbeOf("a")) TheEngine().Destroy(Object("c"));
    };
    Journal().clear();
    Frame();

    EXPECT_EQ(Journal(), (Entries{"--", "A.Start", "A.Start", "A.Update", "A.Update", "C.OnDisable",
                                  "C.OnDestroy", "C1.OnDestroy"}));
}

TEST_F(LifecycleTest, AwakeThatHidesItsOwnObjectStopsTheRestOfItsLifecycleUntilShown) {
    bool hidden = false;
    Probe::script.awake = [&hidden](Probe& p) {
        if (p.ObjectName() != "A" || hidden) return;
        hidden = true;
        p.GetGameObject().SetActive(false);
    };
    LoadLifecycle();
    EXPECT_EQ(Journal(), (Entries{"A.Awake", "C.Awake", "C.OnEnable", "C1.Awake"}));

    Journal().clear();
    Object("a").SetActive(true);
    Frame();
    EXPECT_EQ(Journal(), (Entries{"A.OnEnable", "A.Awake", "A.OnEnable",  //
                                  "--", "C.Start", "A.Start", "A.Start", "C.Update", "A.Update", "A.Update"}));
}

// A probe whose type declares no Update, and one that inherits Probe's.
class QuietProbe : public Component {
public:
    void Start() override { Journal().push_back(GetGameObject().Name() + ".QuietStart"); }
};
class InheritingProbe : public Probe {};

static_assert(!kOverridesUpdate<QuietProbe>);
static_assert(kOverridesUpdate<InheritingProbe>, "an Update inherited from a base is still an override");

TEST_F(LifecycleTest, OnlyTypesThatOverrideUpdateAreVisitedEachFrame) {
    ComponentRegistry::Instance().Register<QuietProbe>("QuietProbe");
    ComponentRegistry::Instance().Register<InheritingProbe>("InheritingProbe");
    EXPECT_FALSE(ComponentRegistry::Instance().Find("QuietProbe")->OverridesUpdate());
    EXPECT_TRUE(ComponentRegistry::Instance().Find("InheritingProbe")->OverridesUpdate());

    SceneLoadResult loaded = SceneLoader(FixtureContent())
                                 .LoadText(R"({"objects": [
                                     {"id": "q", "name": "Q", "components": [{"type": "QuietProbe"}]},
                                     {"id": "i", "name": "I", "components": [{"type": "InheritingProbe"}]}]})",
                                           "inline.json", "Inline", -1);
    ASSERT_TRUE(loaded) << loaded.Error();
    TheEngine().SetActiveScene(loaded.Take());
    Object("q").AddComponent<InheritingProbe>();  // added in code, not from a scene file
    Journal().clear();
    Frames(2);

    EXPECT_EQ(Journal(), (Entries{"--", "Q.QuietStart", "I.Start", "Q.Start", "I.Update", "Q.Update",  //
                                  "--", "I.Update", "Q.Update"}));
}

}  // namespace
}  // namespace rr::test
