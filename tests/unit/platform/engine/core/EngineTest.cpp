// The frame: its phases in order, the fixed physics steps, and what happens at its end.
// scenes/frame.json holds Player, Doomed and Sleeper (inactive), each with a probe.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "platform/engine/core/FixedStepSystem.hpp"
#include "platform/engine/core/PlayerPrefs.hpp"
#include "platform/engine/core/SceneManager.hpp"

namespace rr::test {
namespace {

using Entries = std::vector<std::string>;

// Stands in for the physics world: writes "step" for each fixed step it is given.
class StepRecorder : public FixedStepSystem {
public:
    explicit StepRecorder(Engine& engine) : m_engine(engine) { m_engine.AddFixedStepSystem(*this); }
    ~StepRecorder() override { m_engine.RemoveFixedStepSystem(*this); }
    StepRecorder(const StepRecorder&) = delete;
    StepRecorder& operator=(const StepRecorder&) = delete;

    void FixedStep(float seconds) override {
        Journal().push_back("step");
        ++steps;
        if (seconds != Engine::kFixedStep) ++oddSteps;
    }

    int steps = 0;
    int oddSteps = 0;  ///< steps of any length but 0.02 s

private:
    Engine& m_engine;
};

Routine NoteNextFrame(Probe& self) {
    co_await NextFrame{};
    self.Note("resumed");
}

class EngineTest : public EngineFixture {};

TEST_F(EngineTest, FrameRunsQueueStartStepsUpdateRoutinesDelayedCallsThenEndOfFrame) {
    TheEngine().SetFrameSeconds(Engine::kFixedStep);  // one physics step per frame
    StepRecorder physics(TheEngine());
    LoadFile("scenes/frame.json");
    Probe& player = ProbeOf("player");
    player.StartCoroutine(NoteNextFrame(player));
    bool first = true;
    Probe::script.update = [&](Probe& p) {
        if (&p != &player || !first) return;
        first = false;
        p.Invoke("Fire", 0.0f);
        TheEngine().Destroy(Object("doomed"));
    };
    // An SDK completion that shows an object: it starts and updates in the same frame.
    TheEngine().MainThread().Post([this] {
        Journal().push_back("queue");
        Object("sleeper").SetActive(true);
    });
    Journal().clear();
    Frames(2);

    EXPECT_EQ(Journal(), (Entries{"--",
                                  "queue", "Sleeper.Awake", "Sleeper.OnEnable",
                                  "Player.Start", "Doomed.Start", "Sleeper.Start",
                                  "step",
                                  "Player.Update", "Doomed.Update", "Sleeper.Update",
                                  "Player.resumed",
                                  "Player.Fire",
                                  "Doomed.OnDisable", "Doomed.OnDestroy",
                                  "--",
                                  "step",
                                  "Player.Update", "Sleeper.Update"}));
}

TEST_F(EngineTest, CallbacksPostedWhileTheQueueDrainsRunInTheNextFrame) {
    MainThreadQueue& queue = TheEngine().MainThread();
    queue.Post([&queue] {
        Journal().push_back("first");
        queue.Post([] { Journal().push_back("second"); });
    });
    Frames(2);

    EXPECT_EQ(Journal(), (Entries{"--", "first", "--", "second"}));
}

struct StepCase {
    const char* name;
    double frameSeconds;
    float timeScale;
    int frames;
    int steps;
};
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class FixedStepTest : public EngineFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepTest, PhysicsStepsInWholeStepsOfGameTimeAndUpdateRunsEveryFrame) {
    const StepCase& c = GetParam();
    TheEngine().SetFrameSeconds(c.frameSeconds);
    TheEngine().Clock().timeScale = c.timeScale;
    StepRecorder physics(TheEngine());
    LoadFile("scenes/frame.json");
    Frames(c.frames);

    EXPECT_EQ(physics.steps, c.steps);
    EXPECT_EQ(physics.oddSteps, 0);
    int updates = 0;
    for (const std::string& e : Journal()) updates += e == "Player.Update";
    EXPECT_EQ(updates, c.frames) << "Update runs every frame, whatever the game-time scale";
}

constexpr StepCase kStepCases[] = {
    {"SixtyFramesPerSecond", 1.0 / 60.0, 1.0f, 60, 50},
    {"TwoOrThreeStepsPerFrame", 0.05, 1.0f, 4, 10},
    {"LongFrameCatchesUp", 0.1, 1.0f, 1, 5},
    {"HalfSpeed", 1.0 / 60.0, 0.5f, 120, 50},
    {"Paused", 1.0 / 60.0, 0.0f, 120, 0},
};

INSTANTIATE_TEST_SUITE_P(GameTime, FixedStepTest, ::testing::ValuesIn(kStepCases),
                         [](const auto& c) { return std::string(c.param.name); });

// An engine whose preferences live in a save file, so that flushes can be seen.
class EngineWithSaveTest : public EngineFixture {
protected:
    EngineWithSaveTest()
        : m_dataDir(std::filesystem::temp_directory_path() /
                    ("roadrules-engine-test-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(m_dataDir);
        EngineSettings settings;
        settings.dataDir = m_dataDir;
        Restart(settings);
    }
    ~EngineWithSaveTest() override {
        Restart({});  // closes the save file before its folder goes
        std::filesystem::remove_all(m_dataDir);
    }

private:
    std::filesystem::path m_dataDir;
};

TEST_F(EngineWithSaveTest, EndOfFrameRunsDestroysThenTheRequestedLoadThenThePreferenceFlushThenTheHooks) {
    ASSERT_TRUE(TheEngine().Prefs().IsPersistent());
    LoadBuildScene("First");
    Probe::script.update = [this](Probe& p) {
        if (p.ObjectName() != "Old") return;
        TheEngine().Destroy(Object("doomed"));
        SceneManager::LoadScene("Second");
    };
    Probe::script.awake = [](Probe& p) {
        if (p.ObjectName() == "New") PlayerPrefs::SetInt("visits", 1);
    };
    TheEngine().AddFrameEndHook([this] {
        Journal().push_back(TheEngine().Prefs().IsDirty() ? "frame-end hook, prefs pending" : "frame-end hook");
    });
    Journal().clear();
    Frame();

    EXPECT_EQ(Journal(), (Entries{"--", "Old.Start", "Doomed.Start", "Late.Start", "Old.Update", "Doomed.Update",
                                  "Late.Update",
                                  // deferred destroys
                                  "Doomed.OnDisable", "Doomed.OnDestroy",
                                  // the load: the old scene goes, the new one wakes
                                  "Old.OnDisable", "Old.OnDestroy", "Late.OnDisable", "Late.OnDestroy", "New.Awake",
                                  "New.OnEnable",
                                  // the preference flush came before the frame-end hooks
                                  "frame-end hook"}));
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
    // The write made while the new scene woke was flushed in the same frame.
    EXPECT_EQ(PlayerPrefs::GetInt("visits"), 1);
    EXPECT_FALSE(TheEngine().Prefs().IsDirty());
}

}  // namespace
}  // namespace rr::test
