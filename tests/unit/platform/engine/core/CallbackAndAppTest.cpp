// Callbacks bound to a component stop at its destruction; the application's URL opening only
// lets plain http and https addresses through.

#include <gtest/gtest.h>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Callback.hpp"
#include "platform/engine/core/Engine.hpp"

namespace {

// Both tests drive a real engine and judge a call by its return value as well as its side effects.
// The callback test binds a member function and a lambda to one component, then calls them before
// Destroy, while it is pending and after the frame that carries it out. The URL test holds one
// table against the return value, the log and the headless record of opened addresses.
struct Rewarded : rr::Component {
    int rewards = 0;
    void Reward() { ++rewards; }
};

TEST(CallbackTest, RunsWhileItsComponentLivesAndNeverAfter) {
    rr::Engine engine;
    auto scene = std::make_unique<rr::Scene>("t", -1);
    rr::GameObject& object = scene->CreateObject("Level");
    engine.SetActiveScene(std::move(scene));
    auto& target = object.AddComponent<Rewarded>();
    int seen = 0;
    const rr::Callback bound = rr::Callback::Bind(target, &Rewarded::Reward);
    const rr::Callback lambda = rr::Callback::Bind(target, [&seen] { ++seen; });

    EXPECT_TRUE(bound());
    EXPECT_TRUE(lambda());
    EXPECT_EQ(target.rewards, 1);

    engine.Destroy(object);
    EXPECT_TRUE(bound()) << "destroy is deferred to the end of the frame";
    engine.RunFrame();
    EXPECT_FALSE(bound());
    EXPECT_FALSE(lambda());
    // The counter is a local of the test, so it can still be read here; target refers to a
    // component that is gone after the frame.
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(rr::Callback{}()) << "an empty callback is not run";
}

TEST(ApplicationTest, OpensOnlyHttpAndHttpsAddresses) {
    rr::Engine engine;
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.org/privacy", true},
        {"HTTP://example.org", true},
        {"market://details?id=x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n; rm -rf ~", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the single captured line belongs to this address.
        rr::Log::ClearCapture();
        EXPECT_EQ(engine.OpenURL(c.url), c.opens) << c.url;
        ASSERT_EQ(rr::Log::Captured().size(), 1u);
        EXPECT_EQ(rr::Log::Captured()[0].level, c.opens ? rr::LogLevel::Info : rr::LogLevel::Error) << c.url;
    }
    EXPECT_EQ(engine.Headless()->OpenedURLs().size(), 2u);
}

}  // namespace
