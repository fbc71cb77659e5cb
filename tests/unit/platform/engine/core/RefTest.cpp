// References that know when their target is gone, and never mistake a newer object for it.
// The fixture scene is the build's "First": Old, Doomed, and Late (whose target is Old).

#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.hpp"

namespace rr::test {
namespace {

class RefTest : public EngineFixture {
protected:
    RefTest() { LoadBuildScene("First"); }
};

TEST_F(RefTest, RefReadsItsTargetUntilTheEndOfTheFrameOfItsDestroyThenAbsent) {
    const Ref<GameObject> object = Object("doomed");
    const Ref<Probe> probe = ProbeOf("doomed");
    // Widened to the base type, to check that a Ref<Component> made from a Ref<Probe> also goes
    // absent when the probe does.
    const Ref<Component> component = probe;
    TheEngine().Destroy(Object("doomed"));

    EXPECT_EQ(object.Get(), &Object("doomed")) << "destroy waits for the end of the frame";
    EXPECT_TRUE(probe);
    Frame();
    EXPECT_EQ(object.Get(), nullptr);
    EXPECT_EQ(probe.Get(), nullptr);
    EXPECT_EQ(component.Get(), nullptr);
    EXPECT_EQ(TheEngine().ActiveScene()->FindById("doomed"), nullptr);
}

TEST_F(RefTest, RefToADestroyedTargetNeverResolvesToAnObjectThatReusesItsSlot) {
    const Ref<GameObject> staleObject = Object("doomed");
    const Ref<Probe> staleProbe = ProbeOf("doomed");
    TheEngine().Destroy(Object("doomed"));
    Frame();

    // New objects and components take the freed slots.
    std::vector<Ref<GameObject>> newObjects;
    std::vector<Ref<Probe>> newProbes;
    bool reused = false;
    // Sixteen objects with a probe each give the engine many chances to hand out a freed slot;
    // reused turns true once a new id has the index of either stale reference.
    for (int i = 0; i < 16; ++i) {
        GameObject& o = TheEngine().ActiveScene()->CreateObject("Newcomer");
        Probe& p = o.AddComponent<Probe>();
        newObjects.emplace_back(o);
        newProbes.emplace_back(p);
        for (const InstanceId id : {o.Id(), p.Id()})
            reused |= id.index == staleObject.Id().index || id.index == staleProbe.Id().index;
    }
    ASSERT_TRUE(reused) << "the test needs a freed slot to be taken again";

    // At least one newcomer now has the index of a stale reference, so the index alone cannot
    // decide: the stale references must still read null and compare unequal to the newcomers.
    EXPECT_EQ(staleObject.Get(), nullptr);
    EXPECT_EQ(staleProbe.Get(), nullptr);
    for (const Ref<GameObject>& r : newObjects) {
        EXPECT_NE(r.Get(), nullptr);
        EXPECT_FALSE(r == staleObject);
    }
    for (const Ref<Probe>& r : newProbes) EXPECT_FALSE(r == staleProbe);
}

TEST_F(RefTest, RefsIntoAnUnloadedSceneReadAbsent) {
    const Ref<GameObject> object = Object("old");
    const Ref<Probe> probe = ProbeOf("late");
    // Copied out of the probe, because the probe is gone after the next load and its field can no
    // longer be read then.
    const Ref<GameObject> lateTarget = ProbeOf("late").target;
    ASSERT_EQ(lateTarget.Get(), &Object("old"));

    // The test calls no Destroy here: replacing the scene must by itself make the references
    // absent.
    LoadBuildScene("Second");
    EXPECT_EQ(object.Get(), nullptr);
    EXPECT_EQ(probe.Get(), nullptr);
    EXPECT_EQ(lateTarget.Get(), nullptr);
}

}  // namespace
}  // namespace rr::test
