// An exception that escapes a hook stops at that hook: one error line names the component (or the
// hook's owner) and the hook, and the frame goes on with everything else.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.hpp"

namespace rr::test {
namespace {

using Entries = std::vector<std::string>;

class HookGuardTest : public EngineFixture {
public:
    using EngineFixture::Frame;
    using EngineFixture::Frames;
    using EngineFixture::Object;
    using EngineFixture::ProbeOf;
    using EngineFixture::TheEngine;

    static long Count(const std::string& entry) { return std::count(Journal().begin(), Journal().end(), entry); }
};

bool g_armed = false;

// Throws once, from Player's hook, so each case shows exactly one escape.
void ThrowFromPlayer(Probe& p) {
    if (p.ObjectName() != "Player" || !g_armed) return;
    g_armed = false;
    throw std::runtime_error("boom");
}

TEST_F(HookGuardTest, AThrowingComponentHookWritesOneLineAndTheFrameGoesOn) {
    struct Case {
        const char* hook;
        void (*arm)();
        void (*provoke)(HookGuardTest&);
    };
    const Case cases[] = {
        {"Awake", [] { Probe::script.awake = ThrowFromPlayer; }, [](HookGuardTest&) {}},
        {"OnEnable", [] { Probe::script.onEnable = ThrowFromPlayer; }, [](HookGuardTest&) {}},
        {"Start", [] { Probe::script.start = ThrowFromPlayer; }, [](HookGuardTest& t) { t.Frame(); }},
        {"Update", [] { Probe::script.update = ThrowFromPlayer; }, [](HookGuardTest& t) { t.Frames(2); }},
        {"OnDisable", [] { Probe::script.onDisable = ThrowFromPlayer; },
         [](HookGuardTest& t) { t.Object("player").SetActive(false); }},
        {"OnDestroy", [] { Probe::script.destroy = ThrowFromPlayer; },
         [](HookGuardTest& t) {
             t.TheEngine().Destroy(t.Object("player"));
             t.Frame();
         }},
        {"the delayed call Fire", [] { Probe::script.fire = ThrowFromPlayer; },
         [](HookGuardTest& t) {
             t.ProbeOf("player").Invoke("Fire", 0.0f);
             t.Frame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hook);
        Restart({});
        Probe::Reset();
        Log::ClearCapture();
        g_armed = true;
        c.arm();
        LoadFile("scenes/frame.json");
        c.provoke(*this);
        Frames(2);

        EXPECT_EQ(ErrorLines(), Entries{"Probe on Player: " + std::string(c.hook) + " threw an exception: boom"});
        // The other objects' hooks of those frames all ran: Doomed updated in every frame.
        EXPECT_EQ(Count("Doomed.Update"), Count("--"));
    }
}

TEST_F(HookGuardTest, AThrowingFrameEndHookDoesNotStopTheHooksOrTheNextFrame) {
    LoadFile("scenes/frame.json");
    int later = 0;
    const int thrower = TheEngine().AddFrameEndHook([] { throw std::runtime_error("disk full"); });
    TheEngine().AddFrameEndHook([&later] { ++later; });
    Frames(2);
    EXPECT_EQ(later, 2);
    EXPECT_EQ(ErrorLines(), (Entries{"a frame-end hook: its run threw an exception: disk full",
                                     "a frame-end hook: its run threw an exception: disk full"}));

    // Had the list stayed marked as running, the removal would only be marked and a hook added
    // now would wait in the side list for ever.
    TheEngine().RemoveFrameEndHook(thrower);
    int added = 0;
    TheEngine().AddFrameEndHook([&added] { ++added; });
    Frame();
    EXPECT_EQ(added, 1);
    EXPECT_EQ(ErrorLines().size(), 2u);
}

TEST_F(HookGuardTest, AThrowingMainThreadCallbackLeavesTheOthersToRun) {
    LoadFile("scenes/frame.json");
    int ran = 0;
    TheEngine().MainThread().Post([] { throw std::logic_error("bad answer"); });
    TheEngine().MainThread().Post([&ran] { ++ran; });
    Frame();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ErrorLines(), Entries{"a main-thread callback: its run threw an exception: bad answer"});
}

}  // namespace
}  // namespace rr::test
