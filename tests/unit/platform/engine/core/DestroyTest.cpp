// Destroy: deferred to the end of the frame, tears down the whole hierarchy once, and only gives
// OnDisable and OnDestroy to components that were enabled and awoken.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.hpp"

namespace rr::test {
namespace {

using Entries = std::vector<std::string>;

// The tests load a fixture scene, call Destroy and step the engine with Frame(), which writes "--"
// to the journal before the engine runs. What the probes note after that marker shows who was torn
// down and in what order. Where the whole journal is compared, a first frame is run and the
// journal cleared beforehand, which keeps start-up entries out of the expected list.
class DestroyTest : public EngineFixture {};

// scenes/routines.json: Runner (child Trailer) and Bystander.
TEST_F(DestroyTest, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildrenWithIt) {
    LoadFile("scenes/routines.json");
    Frame();
    Journal().clear();
    TheEngine().Destroy(Object("runner"));
    EXPECT_TRUE(Object("runner").IsDestroyPending());
    Frame();

    EXPECT_EQ(Journal(), (Entries{"--", "Runner.Update", "Trailer.Update", "Bystander.Update", "Runner.OnDisable",
                                  "Runner.OnDestroy", "Trailer.OnDisable", "Trailer.OnDestroy"}));
    EXPECT_EQ(TheEngine().ActiveScene()->Roots().size(), 1u);
    EXPECT_EQ(TheEngine().ActiveScene()->FindById("trailer"), nullptr);
}

// scenes/lifecycle.json: A (two probes), B inactive (child B1), C (child C1 with a disabled probe).
TEST_F(DestroyTest, DestroyingAComponentLeavesItsObjectAndTheOtherComponents) {
    LoadFile("scenes/lifecycle.json");
    Frame();
    Component& second = *Object("a").Components()[1];
    TheEngine().Destroy(second);
    Journal().clear();
    Frames(2);

    // The doomed component still updates in the first frame, hence two A.Update entries before its
    // teardown; the second frame has one, from the probe that stays.
    EXPECT_EQ(JournalOf("A."), (Entries{"--", "A.Update", "A.Update", "A.OnDisable", "A.OnDestroy",  //
                                        "--", "A.Update"}));
    EXPECT_EQ(Object("a").Components().size(), 1u);
}

TEST_F(DestroyTest, OnlyAwokenComponentsGetOnDestroyAndOnlyEnabledOnesOnDisable) {
    LoadFile("scenes/lifecycle.json");
    Frame();
    Journal().clear();
    TheEngine().Destroy(Object("b"));   // never active: never awoken
    TheEngine().Destroy(Object("c1"));  // awoken, never enabled
    Frame();

    // B leaves no entry at all, and C still updates although its child goes in the same frame.
    EXPECT_EQ(Journal(), (Entries{"--", "A.Update", "A.Update", "C.Update", "C1.OnDestroy"}));
}

struct DestroyCase {
    const char* name;
    std::vector<const char*> ids;  ///< destroyed in this order in one frame
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const DestroyCase& c, std::ostream* out) { *out << c.name; }

class DestroyOrderTest : public EngineFixture, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyOrderTest, EachComponentIsTornDownOnceWhateverIsDestroyedWithIt) {
    LoadFile("scenes/routines.json");
    Frame();
    Journal().clear();
    // Object() throws for a missing id, so looking up "runner" twice works only because a pending
    // object stays in the scene until the frame ends.
    for (const char* id : GetParam().ids) TheEngine().Destroy(Object(id));
    Frame();

    int destroyed = 0;
    // Each entry adds 1 or 0: one OnDestroy from Runner and one from Trailer make 2, and a
    // repeated teardown would make it 3.
    for (const std::string& e : Journal()) destroyed += e == "Runner.OnDestroy" || e == "Trailer.OnDestroy";
    EXPECT_EQ(destroyed, 2) << testing::PrintToString(Journal());
    EXPECT_EQ(TheEngine().ActiveScene()->Roots().size(), 1u);
    Frame();
}

INSTANTIATE_TEST_SUITE_P(OneFrame, DestroyOrderTest,
                         ::testing::Values(DestroyCase{"ChildThenParent", {"trailer", "runner"}},
                                           DestroyCase{"ParentThenChild", {"runner", "trailer"}},
                                           DestroyCase{"ParentTwice", {"runner", "runner", "trailer"}}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(DestroyTest, DestroyFromOnDestroyIsCarriedOutInTheSameFrame) {
    LoadFile("scenes/routines.json");
    Probe::script.destroy = [this](Probe& p) {
        // The name check keeps the other probes' teardown from asking for the bystander again.
        if (p.ObjectName() == "Runner") TheEngine().Destroy(Object("bystander"));
    };
    TheEngine().Destroy(Object("runner"));
    Frame();

    EXPECT_TRUE(Noted("Bystander.OnDestroy"));
    EXPECT_TRUE(TheEngine().ActiveScene()->Roots().empty());
}

}  // namespace
}  // namespace rr::test
