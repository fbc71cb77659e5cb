// The slot machinery shared by the ad formats, on a host of its own over the simulated network:
// the order of the guards and what each refusal writes, loading and storing (a newer answer
// replaces an older one, an answer after the owner is gone does nothing), releasing, and what the
// events of a stored ad report, in which order against the fresh load.

#include "ads/AdSlots.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adsdk/AdSdkFixture.hpp"
#include "platform/analyticssdk/AnalyticsService.hpp"

namespace rr::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Two interstitial slots, with the flags of the first two guards.
struct SlotHost {
    // Set by the fixture after the engine has started. It is a plain pointer, so it dangles once a
    // test destroys the owner's object and must not be used after that.
    Component* owner = nullptr;
    bool lowRam = false;
    bool noUnits = false;
    // The 2 is a count here, because an int does not convert to a shared_ptr: the vector starts as
    // two empty slots.
    std::vector<std::shared_ptr<InterstitialAd>> ads{2};
    // Also a count, then a value: both slots get the same test identifier, so a journal line with
    // the identifier does not tell which slot it came from.
    std::vector<std::string> ids{2, std::string(TestAdUnitId(AdFormat::Interstitial))};
};

/// A format whose status lines and fresh loads are log lines: "status: ...", "reload N".
template <PaidLine kPaidLine, FailLine kFailLine>
struct TestFormat {
    using Host = SlotHost;
    using Ad = InterstitialAd;
    static Component& Owner(SlotHost& host) { return *host.owner; }
    static bool LowRam(const SlotHost& host) { return host.lowRam; }
    static bool NoUnits(const SlotHost& host) { return host.noUnits; }
    static std::span<std::shared_ptr<InterstitialAd>> Slots(SlotHost& host) { return host.ads; }
    static std::span<const std::string> Ids(const SlotHost& host) { return host.ids; }
    // Status lines and reloads go to the log, so Journal() can show their order. Reload requests
    // nothing, which leaves the slot's contents to the test alone.
    static void Status(const std::string& text) { Log::Info("status: " + text); }
    static void Reload(SlotHost&, std::int32_t index) { Log::Info("reload " + std::to_string(index)); }

    static constexpr std::string_view kReleasing = "freeing {}";
    static constexpr LoadReports kLoad{.failed = "load {} failed: ", .nothing = "load {} empty"};
    // The two template parameters move only the paid line and the failed-show line against what
    // happens next to them; all texts are the same in each instance, so journals can be compared
    // directly.
    static constexpr AdReports kReports{
        .paid = {"slot {} paid ", kPaidLine, "item", "label "},
        .opened = {"opened {}", AdEventReport{AdAction::Show, AdType::Interstitial, "net", "<opened>"}},
        .closed = {"closed {}",
                   AdEventReport{AdAction::RewardReceived, AdType::Interstitial, "net", "<closed>"}},
        .showFailed = "show {} failed: ",
        .showFailedLine = kFailLine,
    };
};
using Format = TestFormat<PaidLine::BeforeAnalytics, FailLine::AfterReload>;

/// A format that takes over what happens to a stored ad.
struct KeepingFormat : Format {
    // Takes the place of the step that attaches the event reports, so an ad kept this way reports
    // nothing when shown or closed.
    static void Loaded(SlotHost&, InterstitialAd& ad) { Log::Info("kept " + ad.AdUnitId()); }
};

// The text for a host without units, then the text for an index outside the slots. An empty text
// refuses without a line.
const SlotGuard kGuard{"no units {}", "outside {}"};

class AdSlotsTest : public AdSdkFixture {
protected:
    AdSlotsTest() {
        Log::SetConsole(false);
        Start();
        m_host.owner = &MakeOwner();
    }
    ~AdSlotsTest() override { Log::SetConsole(true); }

    void Run(double seconds) { TheEngine().RunFor(seconds); }
    /// Log lines and analytics events since the last call, in the order they happened.
    std::vector<std::string> Journal() {
        // Merges two records by position. An event with logPosition 3 was sent when three lines
        // had been logged, so it goes after lines[2] and before lines[3]. The loop runs one step
        // past the last line to pick up events sent after it. Both read positions are then moved
        // on, so the next call starts where this one ended.
        const auto& lines = Log::Captured();
        const auto& events = AnalyticsService::Current("test")->Store().Events();
        std::vector<std::string> journal;
        for (std::size_t line = m_lines; line <= lines.size(); ++line) {
            for (; m_events < events.size() && events[m_events].logPosition <= line; ++m_events)
                journal.push_back(DescribeEvent(events[m_events]));
            if (line < lines.size()) journal.push_back(lines[line].text);
        }
        m_lines = lines.size();
        return journal;
    }

    /// Loads slot 0, shows its ad and closes it (or has it fail to show): the journal of that.
    template <class F>
    std::vector<std::string> ShowAndClose(bool failShow) {
        // Run long enough for the answer to arrive; the Journal() call then throws away what
        // loading wrote, including the freeing line when an earlier round left an ad in the slot.
        AdSlots<F>(m_host).Load(0);
        Run(0.6);
        Journal();
        // Must be set before Show(), which is the call it makes fail. Such an ad does not open, so
        // there is nothing to close afterwards.
        if (failShow) Network().FailShow("gone");
        m_host.ads[0]->Show();
        Run(0.1);
        if (!failShow) {
            EXPECT_TRUE(Network().CloseAd());
            Run(0.1);
        }
        return Journal();
    }

    SlotHost m_host;

private:
    std::size_t m_lines = 0;
    std::size_t m_events = 0;
};

// One call of Check: the host's flags, the index and slot count passed, and the result and lines
// expected. `name` only labels a failure.
struct GuardCase {
    const char* name;
    bool lowRam;
    bool noUnits;
    std::int32_t index;
    std::size_t slotCount;
    SlotGuard guard;
    SlotCheck check;
    std::vector<std::string> lines;
};

TEST_F(AdSlotsTest, GuardsRunInTheirOrderAndOnlyTheRefusingOneWrites) {
    // The first two rows break several guards at once, so the single line shows which guard came
    // first: with low memory, no units and index 9, only "LowRAM" is written. "FewerSlotsAllowed"
    // refuses index 1, which the host does have, because the caller allows one slot.
    const GuardCase cases[] = {
        {"LowMemoryFirst", true, true, 9, 2, kGuard, SlotCheck::Refused, {"status: LowRAM"}},
        {"NoUnitsBeforeTheIndex", false, true, 9, 2, kGuard, SlotCheck::Refused, {"status: no units 9"}},
        {"NoUnitsSilently", false, true, 0, 2, SlotGuard{"", "outside {}"}, SlotCheck::Refused, {}},
        {"IndexAtTheSlotCount", false, false, 2, 2, kGuard, SlotCheck::OutsideSlots, {"status: outside 2"}},
        {"NegativeIndex", false, false, -1, 2, kGuard, SlotCheck::OutsideSlots, {"status: outside -1"}},
        {"OutsideSilently", false, false, 5, 2, SlotGuard{"no units {}", ""}, SlotCheck::OutsideSlots, {}},
        {"FewerSlotsAllowed", false, false, 1, 1, kGuard, SlotCheck::OutsideSlots, {"status: outside 1"}},
        {"ASlot", false, false, 1, 2, kGuard, SlotCheck::Slot, {}},
    };
    // Drops whatever the setup logged, so the first row is compared with its own lines only.
    Journal();
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.lowRam = c.lowRam;
        m_host.noUnits = c.noUnits;
        EXPECT_EQ(AdSlots<Format>(m_host).Check(c.index, c.guard, c.slotCount), c.check);
        EXPECT_EQ(Journal(), c.lines);
    }
    // The last row leaves both flags false already; clearing them keeps this check independent of
    // the table's order. Index 2 is the first one outside the host's two slots.
    m_host.lowRam = m_host.noUnits = false;
    EXPECT_EQ(AdSlots<Format>(m_host).Check(2, kGuard), SlotCheck::OutsideSlots) << "all slots by default";
}

TEST_F(AdSlotsTest, ALoadFreesTheHeldAdAndTheAnswerThatComesLastStays) {
    const AdSlots<Format> slots(m_host);
    slots.Load(1);
    EXPECT_EQ(slots.Held(1), nullptr) << "the answer never comes inside the call";
    Run(0.6);
    const std::shared_ptr<InterstitialAd> first = m_host.ads[1];
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(slots.ReadyAd(1), first.get());
    EXPECT_EQ(m_host.ads[0], nullptr);
    Journal();

    // The held ad is destroyed at once, not when the new one arrives, so the slot is empty while
    // the request is under way.
    slots.Load(1);
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(slots.Held(1), nullptr);
    // The new latency applies to the next request only, not to the one already waiting. That one
    // is still unanswered after 0.3 s, when the later request has filled the slot, and arrives by
    // 0.6 s to replace it. The last answer wins, not the last request.
    Network().SetLoadLatency(AdFormat::Interstitial, 0.2);
    slots.Load(1);  // requested later, answered first
    Run(0.3);
    const std::shared_ptr<InterstitialAd> answeredFirst = m_host.ads[1];
    ASSERT_NE(answeredFirst, nullptr);
    Run(0.3);
    ASSERT_NE(m_host.ads[1], nullptr);
    EXPECT_NE(m_host.ads[1], answeredFirst);
    // One line for two loads and a replacement: only the first of these loads found an ad to free,
    // and an answer that replaces another writes no freeing line.
    EXPECT_THAT(Journal(), ElementsAre("status: freeing 1"));

    // Only the first call has something to free. An empty slot and an index outside the slots are
    // both ignored without a line.
    slots.Release(1);
    slots.Release(1);
    slots.Release(7);
    EXPECT_EQ(m_host.ads[1], nullptr);
    EXPECT_THAT(Journal(), ElementsAre("status: freeing 1"));
    EXPECT_EQ(slots.Held(-1), nullptr);
    EXPECT_EQ(slots.ReadyAd(2), nullptr);
}

TEST_F(AdSlotsTest, AnAnswerWithoutAnAdWritesItsLineAndLeavesTheSlot) {
    const AdSlots<Format> slots(m_host);
    // The message holds a mark of its own to show that the slot number goes into the format's text
    // and not into the error's.
    Network().SetLoadError(AdFormat::Interstitial, AdError(LoadErrorCode::NoFill, "No fill {}."));
    Journal();
    slots.Load(0);
    Run(0.6);
    // The error's own text is written as it is, braces and all.
    EXPECT_THAT(Journal(),
                ElementsAre("status: load 0 failed: Code: 3, Domain: AdNetwork, Message: No fill {}."));
    EXPECT_EQ(m_host.ads[0], nullptr);
}

TEST_F(AdSlotsTest, AnAnswerAfterTheOwnerIsGoneIsDropped) {
    AdSlots<Format>(m_host).Load(0);
    // Destroyed while the request is still waiting. The host and its slots outlive the owner here,
    // so an answer that did not check the owner would fill slot 0 and be caught.
    TheEngine().Destroy(m_host.owner->GetGameObject());
    Run(0.6);
    EXPECT_EQ(m_host.ads[0], nullptr);
    EXPECT_THAT(Journal(), IsEmpty());
}

TEST_F(AdSlotsTest, AFormatThatKeepsItsAdsAttachesNothingItself) {
    AdSlots<KeepingFormat>(m_host).Load(0);
    Run(0.6);
    ASSERT_NE(m_host.ads[0], nullptr);
    EXPECT_THAT(Journal(), ElementsAre("kept " + m_host.ids[0]));
    // The ad is shown and closed as usual, yet not even a reload follows: the fresh load hangs on
    // the same reports that this format left out.
    m_host.ads[0]->Show();
    Run(0.1);
    ASSERT_TRUE(Network().CloseAd());
    Run(0.1);
    EXPECT_THAT(Journal(), IsEmpty());
}

TEST_F(AdSlotsTest, EventsReportInTheirFormatsOrder) {
    // The value is 2^32 + 7 = 4294967303. The status line prints it whole, while the business
    // event carries its low 32 bits, which are 7.
    Network().SetPaidValue(AdFormat::Interstitial, (std::int64_t{1} << 32) + 7, "EUR");
    const std::string id = m_host.ids[0];
    const std::string business = "business EUR 7 \"item\" \"" + id + "\"";
    // The opened and closed lines come before their analytics events, and the fresh load is asked
    // for before the closed line.
    EXPECT_THAT(ShowAndClose<Format>(false),
                ElementsAre("status: opened 0", R"(ad Show Interstitial "net" "<opened>")",
                            "status: slot 0 paid 4294967303 EUR.", business, "reload 0", "status: closed 0",
                            R"(ad RewardReceived Interstitial "net" "<closed>")"));

    using LateLines = TestFormat<PaidLine::AfterAnalytics, FailLine::BeforeReload>;
    EXPECT_THAT(ShowAndClose<LateLines>(false),
                ElementsAre("status: opened 0", R"(ad Show Interstitial "net" "<opened>")", business,
                            "status: slot 0 paid 4294967303 EUR.", "reload 0", "status: closed 0",
                            R"(ad RewardReceived Interstitial "net" "<closed>")"));
    using Silent = TestFormat<PaidLine::None, FailLine::AfterReload>;
    // Matches the status line only; the business event's text does not contain " paid ".
    EXPECT_THAT(ShowAndClose<Silent>(false), testing::Not(testing::Contains(testing::HasSubstr(" paid "))));

    const std::string failure = "status: show 0 failed: Code: 0, Domain: AdNetwork, Message: gone";
    // A failed show also asks for a fresh load; FailLine decides on which side of it the line
    // falls.
    EXPECT_THAT(ShowAndClose<Format>(true), ElementsAre("reload 0", failure));
    EXPECT_THAT(ShowAndClose<LateLines>(true), ElementsAre(failure, "reload 0"));
}

TEST(SlotTextTest, TheIndexTakesThePlaceOfTheFirstMark) {
    const struct {
        const char* text;
        std::int32_t index;
        const char* line;
    } cases[] = {
        {"_bannerViews {} is Out of bound", 3, "_bannerViews 3 is Out of bound"},
        {"Interstitial ad  {} paid ", -2, "Interstitial ad  -2 paid "},
        {"{}{}", 1, "1{}"},
        {"_RewardedAdUnit is Null", 4, "_RewardedAdUnit is Null"},
        {"", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SlotText(c.text, c.index), c.line);
    // 3 * 2^31 is 0x180000000; its low 32 bits are 0x80000000, the smallest 32-bit number. It is
    // written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(Low32Bits((std::int64_t{3} << 31)), -2147483647 - 1);
    EXPECT_EQ(Low32Bits(-1), -1);
}

}  // namespace
}  // namespace rr::test
