// Engine-owned services: made on first use, one per type, gone with their engine (newest first),
// so a second engine in the same process starts without the first one's state.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Engine.hpp"

namespace rr::test {
namespace {

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

struct Counter final : EngineService {
    explicit Counter(int start = 0) : value(start) {}
    ~Counter() override { Events().push_back("~Counter"); }
    void OnFrameEnd() override { ++frames; }
    void OnApplicationPause(bool paused) override { Events().push_back(paused ? "paused" : "resumed"); }
    int value;
    int frames = 0;
};

struct Dependent final : EngineService {
    // Made after Counter, so destroyed before it, and may still use it on the way out.
    ~Dependent() override {
        const Counter* counter = Engine::Current().Services().Find<Counter>();
        Events().push_back(counter ? "~Dependent saw Counter" : "~Dependent alone");
    }
};

TEST(EngineServicesTest, OnePerTypePerEngineWithTheEnginesHooksAndLifetime) {
    Events().clear();
    std::weak_ptr<Counter> first;
    {
        Engine engine;
        EXPECT_EQ(engine.Services().Find<Counter>(), nullptr);
        Counter& counter = engine.Services().Get<Counter>(5);
        EXPECT_EQ(&engine.Services().Get<Counter>(99), &counter) << "a second Get made another";
        EXPECT_EQ(counter.value, 5);
        engine.Services().Get<Dependent>();
        first = engine.Services().Weak<Counter>();

        engine.RunFrames(3);
        engine.SetApplicationPaused(true);
        engine.SetApplicationPaused(false);
        EXPECT_EQ(counter.frames, 3);
    }
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(Events(), (std::vector<std::string>{"paused", "resumed", "~Dependent saw Counter", "~Counter"}));

    Engine next;
    EXPECT_EQ(next.Services().Find<Counter>(), nullptr) << "the first engine's service reached the next one";
}

TEST(EngineFrameTimeTest, MeasuredFramesAreClampedAndTheFixedStepIsNot) {
    struct Case {
        double seconds;
        double advanced;
    };
    const Case cases[] = {{0.016, 0.016}, {0.1, 0.1}, {0.25, Engine::kMaxFrameSeconds},
                          {-1.0, 0.0},    {0.0, 0.0}, {std::nan(""), 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Engine engine;
        engine.RunFrame(c.seconds);
        EXPECT_DOUBLE_EQ(engine.Clock().realTime, c.advanced);
    }
    EngineSettings slow;
    slow.frameSeconds = 1.0;  // tests step hours in whole seconds
    Engine engine(slow);
    engine.RunFrame();
    EXPECT_DOUBLE_EQ(engine.Clock().realTime, 1.0);
}

}  // namespace
}  // namespace rr::test
