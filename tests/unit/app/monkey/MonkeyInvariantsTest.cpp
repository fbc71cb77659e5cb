/*
 * Plays short histories of frames through the monkey's rules and checks which rule, if any,
 * objects to the last frame. Each frame is a fresh healthy one with its own change, so a change
 * doesn't carry into the next frame; what carries over is the memory of the one rules object that
 * lives for the whole case. An empty change restarts the rules in place of a frame. Frames before
 * the last must pass, and a broken rule is recognised by the start of its message, such as
 * "cash:".
 */
#include "app/monkey/MonkeyInvariants.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace rr::test {
namespace {

/// A frame in a level where everything is as it should be: three levels, the first completed,
/// the free vehicle 0 selected and vehicle 2 for sale, consent given, ads requested, the clock
/// running.
MonkeyFrame Healthy() {
    // Fields not set here, timeScale among them, keep MonkeyFrame's own defaults, so the healthy
    // case also needs those defaults to break no rule.
    MonkeyFrame f;
    f.cash = 10000;
    f.completed = {true, false, false};
    f.levelRunning = true;
    f.selectedVehicle = 0;
    f.owned = {true, true, false};
    // Above zero on purpose: a case then breaks the ads rule by changing consent or memory alone.
    f.adRequests = 4;
    f.consentGiven = true;
    return f;
}

using Change = std::function<void(MonkeyFrame&)>;

struct Case {
    const char* name;
    /// The frames, each the healthy frame changed; an empty change is a restart of the app.
    std::vector<Change> frames;
    /// The start of the line of the rule broken at the last frame; empty: every rule holds.
    std::string broken;
};

// Each rule is shown catching its fault, next to the nearest case it must let through.
TEST(MonkeyInvariantsTest, EachRuleCatchesItsFault) {
    // Cash is compared at the edge of int: 2147483647 passes, one more is a fault.
    const Case cases[] = {
        {"a healthy frame", {[](MonkeyFrame&) {}}, ""},

        {"an error line",
         {[](MonkeyFrame& f) { f.errors = {"GamePlayScript: Levels[12] is missing"}; }},
         "errors:"},

        {"cash negative", {[](MonkeyFrame& f) { f.cash = -1; }}, "cash:"},
        {"cash past 32 bits", {[](MonkeyFrame& f) { f.cash = std::int64_t{INT_MAX} + 1; }}, "cash:"},
        {"cash at its most", {[](MonkeyFrame& f) { f.cash = INT_MAX; }}, ""},

        {"a completed level after a gap",
         {[](MonkeyFrame& f) {
             f.completed = {true, false, true};
         }},
         "levels:"},
        {"the second level completed alone",
         {[](MonkeyFrame& f) {
             f.completed = {false, true, false};
         }},
         "levels:"},
        {"levels completed in a row",
         {[](MonkeyFrame& f) {
             f.completed = {true, true, false};
         }},
         ""},
        {"a level after one skipped by a reward",
         {[](MonkeyFrame& f) {
              f.rewardsPaid = {{1, true, 1}};
          },
          [](MonkeyFrame& f) {
              // This frame starts healthy again and carries no reward of its own, so the gap at
              // index 1 passes only because the rules remember the reward from the frame before.
              f.completed = {true, false, true};
          }},
         ""},
        {"a skip remembered over a restart",
         {[](MonkeyFrame& f) {
              f.rewardsPaid = {{1, true, 1}};
          },
          nullptr,
          [](MonkeyFrame& f) {
              f.completed = {true, false, true};
          }},
         ""},

        {"a level run with a vehicle for sale", {[](MonkeyFrame& f) { f.selectedVehicle = 2; }}, "vehicle:"},
        {"a level run with no such vehicle", {[](MonkeyFrame& f) { f.selectedVehicle = 7; }}, "vehicle:"},
        {"a vehicle for sale on display in the garage",
         {[](MonkeyFrame& f) {
             // Vehicle 2 isn't owned, which is a fault only while a level runs, so the healthy
             // frame's running level has to be turned off too.
             f.levelRunning = false;
             f.selectedVehicle = 2;
         }},
         ""},

        {"ads requested before consent", {[](MonkeyFrame& f) { f.consentGiven = false; }}, "ads:"},
        {"ads requested in the frame consent came",
         {[](MonkeyFrame& f) {
              f.adRequests = 0;
              f.consentGiven = false;
          },
          [](MonkeyFrame&) {}},
         ""},
        {"ads requested after consent gathering failed, as the game starts its ads then",
         {[](MonkeyFrame& f) {
             f.consentGiven = false;
             f.consentGatheringFailed = true;
         }},
         ""},
        {"ads requested on a device below the memory gate",
         {[](MonkeyFrame& f) { f.lowMemory = true; }},
         "ads:"},
        {"no ads on a device below the memory gate",
         {[](MonkeyFrame& f) {
             // The requests must go to zero here, as the healthy frame's 4 would break the rule;
             // with none made, missing consent is no fault either.
             f.lowMemory = true;
             f.adRequests = 0;
             f.consentGiven = false;
         }},
         ""},
        {"consent is asked again after a restart",
         {[](MonkeyFrame&) {}, nullptr, [](MonkeyFrame& f) { f.consentGiven = false; }},
         "ads:"},

        {"a reward paid for no ad",
         {[](MonkeyFrame& f) {
             f.rewardsPaid = {{0, true, 0}};
         }},
         "rewards:"},
        {"a reward paid twice",
         {[](MonkeyFrame& f) {
              f.rewardsPaid = {{1, true, 0}};
          },
          [](MonkeyFrame& f) {
              // The first number, 1, repeats while the last one differs, so a second payment is
              // told by the ad and not by comparing whole entries; with 1 and then 2 below, both
              // pass.
              f.rewardsPaid = {{1, true, 1}};
          }},
         "rewards:"},
        {"a reward paid after its requester went",
         {[](MonkeyFrame& f) {
             f.rewardsPaid = {{1, false, 0}};
         }},
         "rewards:"},
        {"two ads, one reward each",
         {[](MonkeyFrame& f) {
              f.rewardsPaid = {{1, true, 0}};
          },
          [](MonkeyFrame& f) {
              f.rewardsPaid = {{2, true, 1}};
          }},
         ""},

        {"the clock stopped with nothing holding it", {[](MonkeyFrame& f) { f.timeScale = 0.0f; }}, "clock:"},
        {"the clock held by a pause or an ad",
         {[](MonkeyFrame& f) {
             f.timeScale = 0.0f;
             f.clockHeld = true;
         }},
         ""},
        {"the clock stopped in the frame a scene came",
         {[](MonkeyFrame& f) {
             f.timeScale = 0.0f;
             f.sceneChanged = true;
         }},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so no skip, reward or consent remembered from one case reaches the
        // next.
        MonkeyInvariants rules;
        std::optional<std::string> broken;
        for (const Change& change : c.frames) {
            if (!change) {
                rules.Restarted();
                continue;
            }
            MonkeyFrame frame = Healthy();
            change(frame);
            broken = rules.Check(frame);
            // The loop variable is a reference into the vector, so comparing addresses finds the
            // last entry even where two changes do the same.
            if (&change != &c.frames.back()) {
                ASSERT_FALSE(broken) << *broken;
            }
        }
        if (c.broken.empty()) {
            EXPECT_FALSE(broken) << *broken;
        } else {
            // Stops the test before the next line would read an empty optional.
            ASSERT_TRUE(broken);
            EXPECT_EQ(broken->substr(0, c.broken.size()), c.broken) << *broken;
        }
    }
}

}  // namespace
}  // namespace rr::test
