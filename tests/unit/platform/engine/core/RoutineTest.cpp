// Routines: how they start, what their waits count, and when they end with their component.
// scenes/routines.json holds Runner (with a child Trailer) and Bystander, each with a probe.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.hpp"

namespace rr::test {
namespace {

using Entries = std::vector<std::string>;

// The coroutine keeps self as a reference and seconds as a copy, so the probe has to outlive the
// routine. The two notes bracket the wait: "game.begin" shows that the start ran, "game.done" that
// the wait ended.
Routine GameWait(Probe& self, float seconds) {
    self.Note("game.begin");
    co_await WaitForSeconds{seconds};
    self.Note("game.done");
}

Routine RealWait(Probe& self, float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    self.Note("real.done");
}

// With 2 ticks it notes "tick" at the start, "tick" on the first resume and "ticked" on the
// second. With 0 ticks it reaches no wait and ends within its start.
Routine Ticker(Probe& self, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        self.Note("tick");
        co_await NextFrame{};
    }
    self.Note("ticked");
}

// Each wait is over as soon as time is compared, so only the engine's rule on when a new wait may
// end spreads the notes over frames.
Routine ZeroWaits(Probe& self, int waits) {
    for (int i = 0; i < waits; ++i) {
        co_await WaitForSeconds{0.0f};
        self.Note("zero");
    }
}

// Closes its own panel a frame after it started, as a timed notice does.
Routine HideSelfLater(Probe& self) {
    co_await NextFrame{};
    // This ends the routine while its own body is running. The body still goes on to the next
    // co_await, so "hidden" is written and "resumed" must not be.
    self.GetGameObject().SetActive(false);
    self.Note("hidden");
    co_await NextFrame{};
    self.Note("resumed");
}

Routine DestroySelfLater(Probe& self) {
    co_await NextFrame{};
    // The object lives on until the frame ends, so self is still valid for the note below.
    Engine::Current().Destroy(self.GetGameObject());
    self.Note("destroying");
    co_await NextFrame{};
    self.Note("resumed");
}

class RoutineTest : public EngineFixture {
protected:
    RoutineTest() { LoadFile("scenes/routines.json"); }

    Probe& Runner() { return ProbeOf("runner"); }
    // Counts the routines of the whole engine, not just those of Runner.
    std::size_t Running() { return TheEngine().Routines().ActiveCount(); }
};

TEST_F(RoutineTest, StartingRunsTheRoutineAtOnceUpToItsFirstWait) {
    Journal().clear();
    Runner().StartCoroutine(GameWait(Runner(), 1.0f));
    EXPECT_EQ(Journal(), (Entries{"Runner.game.begin"}));
    EXPECT_EQ(Running(), 1u);
}

TEST_F(RoutineTest, GameTimeWaitEndsInTheFrameWhereItsGameTimeHasPassed) {
    Runner().StartCoroutine(GameWait(Runner(), 3.0f));
    // 179 frames of 1/60 s are about 2.98 s, just short of the 3 s wait.
    Frames(179);
    EXPECT_FALSE(Noted("Runner.game.done"));
    Frame();  // 3 s of 1/60 s frames is 180 frames
    EXPECT_TRUE(Noted("Runner.game.done"));
    EXPECT_EQ(Running(), 0u);
}

TEST_F(RoutineTest, GameTimeWaitStopsWhileTimeScaleIsZeroAndARealtimeWaitDoesNot) {
    Runner().StartCoroutine(GameWait(Runner(), 0.5f));
    Runner().StartCoroutine(RealWait(Runner(), 0.5f));
    // Both waits have now counted 15/60 = 0.25 s. During the next 15 frames only the realtime wait
    // goes on, and it reaches its 0.5 s.
    Frames(15);
    TheEngine().Clock().timeScale = 0.0f;
    Frames(15);
    EXPECT_TRUE(Noted("Runner.real.done"));
    Frames(600);
    EXPECT_FALSE(Noted("Runner.game.done"));

    TheEngine().Clock().timeScale = 1.0f;
    // 15 frames before the pause and 14 after it make 29/60 s, about 0.48 s; the next frame
    // completes the 0.5 s.
    Frames(14);
    EXPECT_FALSE(Noted("Runner.game.done"));
    Frame();  // the game time counted before the pause still counts
    EXPECT_TRUE(Noted("Runner.game.done"));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameWhenStartedBetweenFrames) {
    Journal().clear();
    Runner().StartCoroutine(Ticker(Runner(), 2));
    Frames(3);
    // The first tick stands before the first "--" because starting runs it at once. "ticked" also
    // contains "tick", so the filter keeps it, and the closing "--" is a third frame in which
    // nothing resumes.
    EXPECT_EQ(JournalOf("tick"), (Entries{"Runner.tick", "--", "Runner.tick", "--", "Runner.ticked", "--"}));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameWhenStartedDuringUpdate) {
    // One frame goes by first, so that the probes' Start entries are not in the journal compared
    // below.
    Frame();
    bool started = false;
    Probe::script.update = [&started](Probe& p) {
        // The script is shared by the probes, so the hook has to pick out Runner itself, and the
        // flag keeps later frames from starting another ticker.
        if (p.ObjectName() != "Runner" || started) return;
        started = true;
        p.StartCoroutine(Ticker(p, 2));
    };
    Journal().clear();
    Frames(3);
    // A routine that waits for the next frame from inside Update must not be resumed by the
    // routines phase of that same frame.
    EXPECT_EQ(Journal(), (Entries{"--", "Runner.Update", "Runner.tick", "Trailer.Update", "Bystander.Update",  //
                                  "--", "Runner.Update", "Trailer.Update", "Bystander.Update", "Runner.tick",   //
                                  "--", "Runner.Update", "Trailer.Update", "Bystander.Update", "Runner.ticked"}));
}

TEST_F(RoutineTest, WaitBegunWhileRoutinesResumeIsNotOverBeforeTheNextFrame) {
    Runner().StartCoroutine(ZeroWaits(Runner(), 3));
    Frames(3);
    // If a wait begun during the routines phase could end in that same phase, the three notes
    // would all fall into the first frame.
    EXPECT_EQ(JournalOf("zero"), (Entries{"--", "Runner.zero", "--", "Runner.zero", "--", "Runner.zero"}));
}

TEST_F(RoutineTest, DeactivatingAnObjectEndsTheRoutinesOfItsHierarchyForGood) {
    Runner().StartCoroutine(GameWait(Runner(), 0.5f));
    ProbeOf("trailer").StartCoroutine(Ticker(ProbeOf("trailer"), 100));
    // Bystander lies outside Runner's hierarchy, so its routine is the one of the three that must
    // survive.
    ProbeOf("bystander").StartCoroutine(Ticker(ProbeOf("bystander"), 100));
    Frame();
    Object("runner").SetActive(false);
    EXPECT_EQ(Running(), 1u);

    Object("runner").SetActive(true);  // showing it again does not bring them back
    Journal().clear();
    // The 0.5 s wait would need 30 frames, so 60 are enough to show that it never completes.
    Frames(60);
    EXPECT_FALSE(Noted("Runner.game.done"));
    EXPECT_FALSE(Noted("Trailer.tick"));
    EXPECT_TRUE(Noted("Bystander.tick"));
}

TEST_F(RoutineTest, DestroyEndsTheRoutinesAtTheEndOfTheFrame) {
    Frame();
    Runner().StartCoroutine(Ticker(Runner(), 100));
    Journal().clear();
    TheEngine().Destroy(Object("runner"));
    // The first frame ends with the teardown, parent before child and OnDisable before OnDestroy
    // on each; the two later frames show Bystander alone.
    Frames(3);
    // Destroy is deferred: the routine still runs in the frame of the destroy.
    EXPECT_EQ(Journal(), (Entries{"--", "Runner.Update", "Trailer.Update", "Bystander.Update", "Runner.tick",
                                  "Runner.OnDisable", "Runner.OnDestroy", "Trailer.OnDisable", "Trailer.OnDestroy",
                                  "--", "Bystander.Update", "--", "Bystander.Update"}));
    EXPECT_EQ(Running(), 0u);
}

TEST_F(RoutineTest, RoutineThatHidesItsOwnObjectRunsOnToItsNextWaitAndEndsThere) {
    Runner().StartCoroutine(HideSelfLater(Runner()));
    Journal().clear();
    // The first frame hides the object; the other three would expose a routine that was still
    // being resumed.
    Frames(4);
    EXPECT_TRUE(Noted("Runner.hidden"));
    EXPECT_FALSE(Noted("Runner.resumed"));
    EXPECT_EQ(Running(), 0u);
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnObjectRunsOnToItsNextWaitAndEndsWithTheObject) {
    Runner().StartCoroutine(DestroySelfLater(Runner()));
    Frames(4);
    EXPECT_TRUE(Noted("Runner.destroying"));
    EXPECT_TRUE(Noted("Runner.OnDestroy"));
    EXPECT_FALSE(Noted("Runner.resumed"));
    EXPECT_EQ(Running(), 0u);
}

TEST_F(RoutineTest, SceneUnloadEndsTheRoutinesOfItsComponents) {
    Runner().StartCoroutine(Ticker(Runner(), 100));
    Runner().StartCoroutine(GameWait(Runner(), 0.1f));
    // Replacing the scene ends its routines at once: the count is read before another frame runs.
    TheEngine().SetActiveScene(std::make_unique<Scene>("Empty", -1));
    EXPECT_EQ(Running(), 0u);
    Journal().clear();
    Frames(10);
    EXPECT_EQ(Journal(), Entries(10, "--"));
}

TEST_F(RoutineTest, BuildSceneLoadEndsTheOldScenesRoutinesButNotThoseOfPersistentObjects) {
    LoadBuildScene("First");
    ProbeOf("old").StartCoroutine(Ticker(ProbeOf("old"), 100));
    ProbeOf("late").StartCoroutine(Ticker(ProbeOf("late"), 100));
    // This has to come before the load, so that Late and its routine are carried over while Old
    // goes with its scene.
    TheEngine().DontDestroyOnLoad(Object("late"));
    LoadBuildScene("Second");
    EXPECT_EQ(Running(), 1u);
    Journal().clear();
    Frame();
    EXPECT_TRUE(Noted("Late.tick"));
    EXPECT_FALSE(Noted("Old.tick"));
}

TEST_F(RoutineTest, StopCoroutineEndsThatRoutineOnlyAndIgnoresAStaleHandle) {
    const RoutineHandle wait = Runner().StartCoroutine(GameWait(Runner(), 0.1f));
    Runner().StartCoroutine(Ticker(Runner(), 100));
    Runner().StopCoroutine(wait);
    Journal().clear();
    // The stopped wait would have been over after 6 frames (0.1 s), so 10 frames prove that it was
    // cancelled.
    Frames(10);
    EXPECT_FALSE(Noted("Runner.game.done"));
    EXPECT_TRUE(Noted("Runner.tick"));

    // A routine that ended frees its slot for the next one; its old handle must not stop that one.
    const RoutineHandle ended = Runner().StartCoroutine(Ticker(Runner(), 0));
    // Ticker with 0 ticks has already ended, so this routine takes its slot. The two handles agree
    // in the slot, and the old one must still be told apart from the new one.
    const RoutineHandle next = Runner().StartCoroutine(GameWait(Runner(), 0.1f));
    ASSERT_EQ(next.slot, ended.slot) << "the test needs the slot to be reused";
    Runner().StopCoroutine(ended);
    Frames(6);
    EXPECT_TRUE(Noted("Runner.game.done"));
}

TEST_F(RoutineTest, InactiveComponentCannotStartARoutine) {
    Object("runner").SetActive(false);
    Journal().clear();
    // Calling GameWait only creates the coroutine. Its body first runs inside StartCoroutine,
    // which is why a refused start leaves no "game.begin" in the journal.
    const RoutineHandle handle = Runner().StartCoroutine(GameWait(Runner(), 0.1f));

    // A refused start returns the default handle and logs a single error that names the object.
    EXPECT_EQ(handle, RoutineHandle{});
    EXPECT_TRUE(Journal().empty()) << "the routine must not run at all";
    EXPECT_EQ(Running(), 0u);
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Runner"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace rr::test
