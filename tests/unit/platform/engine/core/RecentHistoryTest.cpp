// What the tests read of a long session stays bounded: the log capture and the audio device's
// plays keep only the most recent entries, while positions (marks) keep counting every entry.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/RecentHistory.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr::test {
namespace {

TEST(RecentHistoryTest, KeepsTheMostRecentEntriesAndCountsPositionsFromTheStart) {
    RecentHistory<int> history(4);
    for (int i = 0; i < 11; ++i) history.Add(i);
    EXPECT_EQ(history.End(), 11u);
    ASSERT_LE(history.KeptCount(), history.Capacity());
    EXPECT_EQ(history.Kept().back(), 10);
    // Since a kept position: exactly what came after it; since a dropped one: all that is kept.
    const auto since9 = history.Since(9);
    ASSERT_EQ(since9.size(), 2u);
    EXPECT_EQ(since9[0], 9);
    EXPECT_EQ(history.Since(0).size(), history.KeptCount());
    EXPECT_TRUE(history.Since(11).empty());
    EXPECT_TRUE(history.Since(500).empty());
    history.Clear();
    EXPECT_EQ(history.End(), 0u);
}

TEST(RecentHistoryTest, TheLogAndTheAudioDeviceStayBoundedAfterAHundredThousandEntries) {
    Log::ClearCapture();
    Log::SetConsole(false);
    Engine engine;
    const std::size_t mark = Log::Position();
    for (int i = 0; i < 100000; ++i) {
        Log::Info("line " + std::to_string(i));
        engine.Audio().Record({.source = {}, .clip = {.name = "tick"}, .oneShot = true});
    }
    Log::SetConsole(true);

    EXPECT_EQ(Log::Position(), mark + 100000);
    EXPECT_LE(Log::Captured().size(), 2 * Log::kKeptLines);
    EXPECT_GE(Log::Captured().size(), Log::kKeptLines);
    EXPECT_EQ(Log::Captured().back().text, "line 99999");
    EXPECT_EQ(Log::Since(Log::Position() - 1).front().text, "line 99999");

    EXPECT_EQ(engine.Audio().Position(), 100000u);
    EXPECT_LE(engine.Audio().Played().size(), 2 * AudioDevice::kKeptPlays);
    EXPECT_GE(engine.Audio().Played().size(), AudioDevice::kKeptPlays);
    Log::ClearCapture();
}

}  // namespace
}  // namespace rr::test
