// The simulated analytics back end of a run: the dependency check's asynchronous answer, the
// SDKs' state and what it makes the real service drop, and when events reach analytics.db.

#include "platform/analyticssdk/AnalyticsService.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.hpp"
#include "platform/analyticssdk/AdAnalytics.hpp"
#include "platform/analyticssdk/AppAnalytics.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/store/DamagedFile.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;
using test::CapturedLines;

// Start begins a run and can be called again for the next one; the folders, and so the stored
// events, last for the whole test.
class AnalyticsServiceTest : public testing::Test {
protected:
    // The log's capture is shared by the whole process, so it is emptied here or lines of an
    // earlier test would be counted. The content folder has to exist before WriteSettings, because
    // a file stream does not create folders.
    AnalyticsServiceTest() {
        Log::SetConsole(false);
        Log::ClearCapture();
        fs::create_directories(Content());
    }
    ~AnalyticsServiceTest() override {
        // The engine ends before the console is switched on again, so what it logs on its way out
        // stays off the console.
        m_engine.reset();
        Log::SetConsole(true);
    }

    fs::path Content() const { return m_folder.Path() / "content"; }
    fs::path Data() const { return m_folder.Path() / "data"; }
    fs::path StoreFile() const { return Data() / "analytics.db"; }

    // Call this before Start, so the new run finds the settings; the temporary stream has closed
    // the file by the time this returns.
    void WriteSettings(const std::string& json) const { std::ofstream(Content() / "settings.json") << json; }

    /// A new run of the app over the same folders.
    AnalyticsService& Start() {
        // The previous run has to end first: it holds the store alone and writes its last events
        // as it ends.
        m_engine.reset();
        EngineSettings settings;
        settings.contentDir = Content();
        settings.dataDir = Data();
        m_engine.emplace(settings);
        AnalyticsService* service = AnalyticsService::Current("test");
        // A gtest ASSERT needs a function that returns void, so this throws; gtest reports the
        // exception as a failure of the test.
        if (!service) throw std::runtime_error("no analytics service");
        return *service;
    }

    // What is on disk: the game holds its store alone while it runs, so a copy of the file and its
    // log is read, as the next run would find them.
    std::vector<AnalyticsEvent> Stored() const {
        const std::filesystem::path copy = m_folder.Path() / "copy.db";
        std::error_code ignored;
        // A log left from an earlier copy must go: if the store has no log now, nothing would
        // overwrite the old one, and it would be read together with the newer database.
        std::filesystem::remove(PathWithSuffix(copy, "-wal"), ignored);
        std::filesystem::copy_file(StoreFile(), copy, std::filesystem::copy_options::overwrite_existing,
                                   ignored);
        std::filesystem::copy_file(PathWithSuffix(StoreFile(), "-wal"), PathWithSuffix(copy, "-wal"),
                                   ignored);
        // A copy that cannot be read, or was not made because there is no store yet, gives an
        // empty list.
        auto contents = AnalyticsStore::Read(copy);
        return contents ? contents->events : std::vector<AnalyticsEvent>{};
    }

    Engine& TheEngine() { return *m_engine; }

    // Declared before the engine and therefore destroyed after it, so the folder is still there
    // while the engine shuts down.
    test::TempFolder m_folder;
    std::optional<Engine> m_engine;
};

TEST_F(AnalyticsServiceTest, DependencyCheckAnswersOnTheMainThreadAfterItsLatency) {
    for (const DependencyStatus answer : kAllDependencyStatuses) {
        SCOPED_TRACE(std::string(DependencyStatusName(answer)));
        AnalyticsService& service = Start();  // 0.2 s per check by default, 60 frames a second
        service.SetDependencyAnswer(answer);
        std::vector<std::uint64_t> answeredInFrame;
        std::optional<DependencyStatus> got;
        // The lambda writes to locals of this loop pass, so the answer has to arrive before the
        // pass ends.
        AppAnalytics::CheckAndFixDependencies([&](DependencyStatus status) {
            answeredInFrame.push_back(TheEngine().Clock().frameCount);
            got = status;
        });
        EXPECT_TRUE(answeredInFrame.empty()) << "answered inside the call";
        TheEngine().RunFrames(12);  // 0.2 s of real time have passed at the end of frame 12
        EXPECT_TRUE(answeredInFrame.empty()) << "answered before the check could end";
        EXPECT_FALSE(service.DependencyChecked());
        // One frame would be enough; the other two would show a second answer, as the vector must
        // hold exactly one entry. The entry is 12 because twelve frames are complete while the
        // thirteenth runs.
        TheEngine().RunFrames(3);
        // Due at the end of frame 12 (index 11), delivered by the main-thread queue of the next one.
        EXPECT_EQ(answeredInFrame, std::vector<std::uint64_t>{12});
        EXPECT_EQ(got, answer);
        EXPECT_TRUE(service.DependencyChecked());
        EXPECT_EQ(service.LastDependencyStatus(), answer);
    }
}

TEST_F(AnalyticsServiceTest, TheAnswerIsTheDevicesWhenTheCheckEnds) {
    AnalyticsService& service = Start();
    std::optional<DependencyStatus> got;
    AppAnalytics::CheckAndFixDependencies([&](DependencyStatus status) { got = status; });
    // Five frames are about 0.08 s, so the check is still running when the answer changes. Twenty
    // more make about 0.42 s, well past the 0.2 s it takes.
    TheEngine().RunFrames(5);
    service.SetDependencyAnswer(DependencyStatus::UnavailableUpdating);
    TheEngine().RunFrames(20);
    EXPECT_EQ(got, DependencyStatus::UnavailableUpdating);
}

TEST_F(AnalyticsServiceTest, SettingsChooseTheAnswerAndBadOnesAreReported) {
    // A latency of 0 is accepted, and the unrelated "links" entry causes no error line.
    WriteSettings(R"({"links": {}, "analytics": {"dependencyStatus": "UnavailablePermission",
                     "dependencyCheckSeconds": 0}})");
    Start();
    std::optional<DependencyStatus> got;
    AppAnalytics::CheckAndFixDependencies([&](DependencyStatus status) { got = status; });
    TheEngine().RunFrames(2);  // ends at the first frame's end, answered in the second
    EXPECT_EQ(got, DependencyStatus::UnavailablePermission);
    EXPECT_TRUE(CapturedLines(LogLevel::Error).empty());

    struct Case {
        const char* json;
        const char* error;  // the start of the one error line
    };
    // The broken texts report where parsing stopped: the fourth ends after 14 characters, so its
    // error is at column 15, and the number in the last one begins at column 42.
    const Case cases[] = {
        {R"({"analytics": {"dependencyStatus": "Missing"}})",
         ": analytics.dependencyStatus \"Missing\" is not one of"},
        {R"({"analytics": {"dependencyCheckSeconds": -1}})",
         ": analytics.dependencyCheckSeconds -1 is not a number"},
        {R"({"analytics": 3})", ": analytics must be an object"},
        {R"({"analytics": )", ": broken JSON at line 1, column 15: syntax error"},
        {R"([1])", " is not a JSON object"},
        {R"({"analytics": {"dependencyCheckSeconds": -1e99999}})",
         ": broken JSON at line 1, column 42: number overflow parsing '-1e99999'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Written before Start, and the capture is cleared after the write, so the one error line
        // expected below belongs to this case's run.
        WriteSettings(c.json);
        Log::ClearCapture();
        const AnalyticsService::Settings& settings = Start().GetSettings();
        // Whichever value was bad, both settings end up at their defaults.
        EXPECT_EQ(settings.dependencyStatus, DependencyStatus::Available);
        EXPECT_DOUBLE_EQ(settings.dependencyCheckSeconds, 0.2);
        const auto errors = CapturedLines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find((Content() / "settings.json").string() + c.error), std::string::npos)
            << errors[0];
    }
}

TEST_F(AnalyticsServiceTest, StateTheRealServiceNeedsIsMarkedOnEachEvent) {
    AnalyticsService& service = Start();
    service.SetDependencyAnswer(DependencyStatus::UnavailableMissing);
    // Nothing has been checked or switched on yet, so this event breaks two conditions at once and
    // gets both reasons, joined by "; ".
    AppAnalytics::LogEvent("Early");
    AdAnalytics::LogAdEvent(AdAction::Show, AdType::Banner, "admob", "home");
    // An empty callback is allowed; the check still runs and its result still counts for the
    // events that follow.
    AppAnalytics::CheckAndFixDependencies({});
    TheEngine().RunFrames(20);
    // With collection on, the next event is left with the unavailable dependencies as its only
    // reason.
    AppAnalytics::SetAnalyticsCollectionEnabled(true);
    AppAnalytics::LogEvent("Unchecked");
    // From here ad events are judged by their content alone: the missing dependencies, which still
    // mark app events, do not appear in their reasons.
    AdAnalytics::Initialize();
    AdAnalytics::LogAdEvent(AdAction::Show, AdType::Banner, "ADMOB", "home");
    AdAnalytics::LogBusinessEvent("usd", 5, "Banner", "unit", "");
    AdAnalytics::LogBusinessEvent("USD", 5, "Banner", "unit", "");

    service.SetDependencyAnswer(DependencyStatus::Available);
    AppAnalytics::CheckAndFixDependencies({});
    // Twenty frames are about 0.33 s, enough for the 0.2 s check to end, so the next event is
    // accepted.
    TheEngine().RunFrames(20);
    AppAnalytics::LogEvent("Ready");
    AppAnalytics::LogEvent("adValue.CurrencyCode = USD", ", adValue.Value = 5", ", Formate = Banner");

    // One entry for each event in the order sent, with "" for an accepted one. Reasons are fixed
    // when an event is sent: the first keeps both of its own although collection was switched on
    // later.
    const std::vector<std::string> expected = {
        "sent before the dependency check ended; sent while analytics collection is off",
        "sent before the SDK was initialised",
        "sent while the SDK's dependencies are unavailable (UnavailableMissing)",
        "ad SDK name is not lower case",
        "currency is not a three-letter upper-case code",
        "",
        "",
        "event name has characters other than letters, digits and underscores; "
        "parameter name does not start with a letter",
    };
    std::vector<std::string> reasons;
    for (const AnalyticsEvent& e : service.Store().Events()) reasons.push_back(e.dropReason);
    EXPECT_EQ(reasons, expected);
    // Marking is the store's business: the game's log gets no line for a dropped event.
    EXPECT_TRUE(CapturedLines(LogLevel::Error).empty());
}

TEST_F(AnalyticsServiceTest, EventsReachTheFileAtFrameEndOnPauseAndWhenTheRunEnds) {
    Start();
    AppAnalytics::LogEvent("One");
    AppAnalytics::LogEvent("Two");
    // Logged events wait in memory until the end of the frame, so the disk holds none yet.
    EXPECT_TRUE(Stored().empty());
    TheEngine().RunFrame();
    EXPECT_EQ(Stored().size(), 2u);

    AppAnalytics::LogEvent("BeforePause");
    // Pausing writes at once, with no frame in between; an app may not get another frame after it
    // is paused.
    TheEngine().SetApplicationPaused(true);
    EXPECT_EQ(Stored().size(), 3u);

    AppAnalytics::LogEvent("LastWords");
    // Ending the run writes what is still waiting, so the event logged after the last frame is
    // kept.
    m_engine.reset();
    ASSERT_EQ(Stored().size(), 4u);
    EXPECT_EQ(Stored().back().name, "LastWords");
}

TEST_F(AnalyticsServiceTest, EachRunStartsWithFreshSdkStateOverTheSameStore) {
    AnalyticsService& first = Start();
    AppAnalytics::SetAnalyticsCollectionEnabled(true);
    AppAnalytics::SetUserProperty(AppAnalytics::kUserPropertySignUpMethod, "Google");
    AdAnalytics::Initialize();
    AppAnalytics::LogEvent("FirstRun");
    EXPECT_TRUE(first.CollectionEnabled());

    // This ends the first run, so `first` must not be used from here on.
    AnalyticsService& second = Start();
    EXPECT_FALSE(second.CollectionEnabled());
    EXPECT_FALSE(second.AdAnalyticsInitialized());
    // A property that is not set gives a null pointer, not an empty text.
    EXPECT_EQ(second.UserProperty(AppAnalytics::kUserPropertySignUpMethod), nullptr);
    // The store lists the events of the current run only; those of earlier runs are in the file,
    // as the read at the end shows.
    EXPECT_TRUE(second.Store().Events().empty());
    AppAnalytics::LogEvent("SecondRun");
    m_engine.reset();

    // The engine has ended and released the store, so the file itself can be read here without a
    // copy.
    const auto contents = AnalyticsStore::Read(StoreFile());
    ASSERT_TRUE(contents) << contents.Error();
    EXPECT_EQ(contents->runs, 2);
    ASSERT_EQ(contents->events.size(), 2u);
    EXPECT_EQ(contents->events[0].name, "FirstRun");
    EXPECT_EQ(contents->events[1].name, "SecondRun");
}

TEST_F(AnalyticsServiceTest, WithoutAnEngineCallsAreSkippedWithAnErrorLine) {
    // No Start in this test: the call must return normally and leave exactly one error line.
    AppAnalytics::LogEvent("Nowhere");
    EXPECT_EQ(CapturedLines(LogLevel::Error),
              std::vector<std::string>{
                  "AppAnalytics::LogEvent: no engine is running; the analytics call is skipped"});
}

TEST_F(AnalyticsServiceTest, EventsSinceAMarkAreExactEvenWithoutLogLinesBetween) {
    AnalyticsService& service = Start();
    // Makes sure the log holds at least one line, so that `mark - 1` below cannot wrap around
    // zero.
    Log::Info("a line");
    AppAnalytics::LogEvent("BeforeMark");
    const std::size_t mark = Log::Captured().size();
    // No line is logged between the two events, so both have the same log position and that alone
    // could not separate them. Telling the service about the mark records where the events stood.
    service.MarkEvents(mark);
    AppAnalytics::LogEvent("AfterMark");

    std::vector<std::string> names;
    for (const AnalyticsEvent* e : service.EventsSince(mark)) names.push_back(e->name);
    EXPECT_EQ(names, std::vector<std::string>{"AfterMark"});

    // A mark the service was not told about counts from its log position.
    names.clear();
    // Both events were logged after position `mark - 1`, so both are returned, in the order they
    // were sent.
    for (const AnalyticsEvent* e : service.EventsSince(mark - 1)) names.push_back(e->name);
    EXPECT_EQ(names, (std::vector<std::string>{"BeforeMark", "AfterMark"}));
}

}  // namespace
}  // namespace rr
