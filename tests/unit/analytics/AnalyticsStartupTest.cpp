// The analytics start-up components in small scenes: the dependency check's success and failure
// paths, the shared instances, keeping the objects across scene loads, and what reaches the SDKs.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/FireBaseInitializer.hpp"
#include "analytics/FirebaseAnalyticsHandler.hpp"
#include "analytics/GameAnalyticsInitializer.hpp"
#include "platform/analyticssdk/AnalyticsService.hpp"
#include "platform/analyticssdk/AppAnalytics.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/SceneLoader.hpp"

namespace rr {
namespace {

// One object holding the four components, as the splash scene keeps them.
constexpr const char* kStartScene = R"([
  {"id": "analytics", "name": "Analytics", "components": [
    {"type": "FireBaseInitializer"}, {"type": "FirebaseAnalyticsHandler"},
    {"type": "GameAnalyticsInitializer"}, {"type": "AttPermissionRequest"}]}])";

// Enough frames for the dependency check (0.2 s of real time) to answer.
constexpr int kCheckFrames = 15;

// Each test gets its own engine, so the service, the event store and the active scene start fresh.
// Load puts a scene in place, Frames lets time pass, and Lines and Events turn the captured log
// and the stored events into text that a test compares as a whole list.
class AnalyticsStartupTest : public testing::Test {
protected:
    AnalyticsStartupTest() {
        Log::SetConsole(false);
        EngineSettings settings;
        settings.contentDir = std::string(ROADRULES_SOURCE_DIR) + "/tests/fixtures/analytics";
        m_engine.emplace(settings);  // no data directory: the event store stays in memory
        // Cleared last, so that lines written while the engine starts do not show up in Lines(),
        // which the tests compare in full.
        Log::ClearCapture();
    }
    ~AnalyticsStartupTest() override {
        // The engine is torn down while the console is still off, so lines it writes on the way
        // out stay out of the test output. The console switch outlives the fixture and has to be
        // turned back on here.
        m_engine.reset();
        Log::SetConsole(true);
    }

    /// Makes the scene `{"objects": <objects>}` active: Awake and OnEnable done, no frame yet.
    void Load(const std::string& objects) {
        SceneLoadResult loaded =
            SceneLoader(".").LoadText("{\"objects\": " + objects + "}", "analytics.json", "Scene", 0);
        // Throwing ends the test at the broken fixture instead of letting it go on against an
        // engine without the scene.
        if (!loaded) throw std::runtime_error("fixture scene: " + loaded.Error());
        m_engine->SetActiveScene(loaded.Take());
    }

    void Frames(int count) { m_engine->RunFrames(static_cast<std::uint64_t>(count)); }
    AnalyticsService& Service() { return *AnalyticsService::Current("test"); }

    // Marks errors with "error: " and leaves other levels bare, so a comparison can tell an error
    // from the rest but not, say, a warning from an information line.
    static std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const LogLine& line : Log::Captured())
            lines.push_back((line.level == LogLevel::Error ? "error: " : "") + line.text);
        return lines;
    }
    // Lists the stored events in store order, as in `first "MAINMENU"`. The text does not show a
    // drop reason, so tests that care about it read dropReason from the store.
    std::vector<std::string> Events() {
        std::vector<std::string> events;
        for (const AnalyticsEvent& e : Service().Store().Events()) events.push_back(DescribeEvent(e));
        return events;
    }

    // Optional, so that the constructor can fill in the settings first and the destructor can
    // choose the moment the engine ends.
    std::optional<Engine> m_engine;
};

TEST_F(AnalyticsStartupTest, SuccessfulCheckSwitchesCollectionOnAndEventsFlow) {
    Load(kStartScene);
    FirebaseAnalyticsHandler* handler = FirebaseAnalyticsHandler::Instance.Get();
    FireBaseInitializer* initializer = FireBaseInitializer::Instance.Get();
    ASSERT_TRUE(handler && initializer);
    // The object has already left the loaded scene for the persistent one when Load returns,
    // before any frame has run.
    EXPECT_EQ(initializer->GetGameObject().GetScene(), &m_engine->PersistentScene());

    // Before the check ends the event writes its line and is lost.
    handler->LogFirebaseEvent("Early");
    // The form with a parameter writes no log line at all, which is why "EarlyAd" is absent from
    // the lines expected below.
    handler->LogFirebaseEvent("EarlyAd", ", Ad Type = Banner ", "v");
    Frames(kCheckFrames);
    EXPECT_TRUE(initializer->_firebaseInitialized);
    EXPECT_TRUE(handler->isInitialized);
    // "False" is the state of the check at the time of the call, put before the event name. The
    // other two lines follow once the check has succeeded.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"False Early", "Enabling data collection.", "Set user properties."}));
    EXPECT_TRUE(Service().CollectionEnabled());
    ASSERT_NE(Service().UserProperty(AppAnalytics::kUserPropertySignUpMethod), nullptr);
    EXPECT_EQ(*Service().UserProperty(AppAnalytics::kUserPropertySignUpMethod), "Google");
    EXPECT_EQ(Service().SessionTimeout(), std::chrono::minutes(30));
    // Still empty after collection is on: the early events were not queued for later.
    EXPECT_TRUE(Events().empty());

    Log::ClearCapture();
    handler->LogFirebaseEvent("MAINMENU");
    handler->LogFirebaseEvent("Ad Action = Show", ", Ad Type = Banner ",
                              ", Formate = Banner, Banner Ad Id = x");
    EXPECT_EQ(Lines(), std::vector<std::string>{"True MAINMENU"});
    EXPECT_EQ(
        Events(),
        (std::vector<std::string>{
            R"(first "MAINMENU")",
            R"(first "Ad Action = Show" ", Ad Type = Banner " ", Formate = Banner, Banner Ad Id = x")"}));
    // Both events are stored as sent. The second is one the real service would refuse, so it
    // carries a reason while the first has an empty one.
    EXPECT_EQ(Service().Store().Events()[0].dropReason, "");
    EXPECT_NE(Service().Store().Events()[1].dropReason, "");
}

// Runs the same scene once for each status given as the parameter. The status is the check's
// answer and also supplies the name expected in the error line.
class FailedCheckTest : public AnalyticsStartupTest, public testing::WithParamInterface<DependencyStatus> {};

TEST_P(FailedCheckTest, OneErrorLineNamesTheStatusAndEventsStayLocal) {
    // Set before the scene loads, because loading brings in the initializer whose check will
    // receive this answer.
    Service().SetDependencyAnswer(GetParam());
    Load(kStartScene);
    Frames(kCheckFrames);
    FirebaseAnalyticsHandler* handler = FirebaseAnalyticsHandler::Instance.Get();
    ASSERT_TRUE(handler);
    handler->LogFirebaseEvent("MAINMENU");
    handler->LogFirebaseEvent("adValue.CurrencyCode = USD", ", adValue.Value = 1", "v");
    Frames(kCheckFrames);  // nothing is retried

    const std::string name(DependencyStatusName(GetParam()));
    // The whole list is compared after the second wait, so a repeated check would show as an extra
    // error line. The event with a parameter adds no line here either.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "error: Could not resolve all Firebase dependencies: " + name, "False MAINMENU"}));
    EXPECT_FALSE(FireBaseInitializer::Instance->_firebaseInitialized);
    EXPECT_FALSE(handler->isInitialized);
    EXPECT_FALSE(Service().CollectionEnabled());
    EXPECT_TRUE(Events().empty());
    // The status is read through the component's type information, the way it would be looked up
    // by name from outside. Describe puts text in quotes, so the expected value has them too.
    const FieldInfo* status = FireBaseInitializer::Instance->Type()->FindField("_dependencyStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(Describe(status->get(*FireBaseInitializer::Instance.Get())), "\"" + name + "\"");
}

// The last argument names each test after its status, such as UnavailableDisabled. GoogleTest
// needs these names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    EveryUnavailableStatus, FailedCheckTest,
    testing::Values(DependencyStatus::UnavailableDisabled, DependencyStatus::UnavailableInvalid,
                    DependencyStatus::UnavailableMissing, DependencyStatus::UnavailablePermission,
                    DependencyStatus::UnavailableUpdating, DependencyStatus::UnavailableUpdaterequired,
                    DependencyStatus::UnavailableOther),
    [](const auto& param) { return std::string(DependencyStatusName(param.param)); });

TEST_F(AnalyticsStartupTest, LaterCopiesLeaveTheFirstInstancesInCharge) {
    Load(kStartScene);
    Frames(kCheckFrames);
    FirebaseAnalyticsHandler* first = FirebaseAnalyticsHandler::Instance.Get();
    FireBaseInitializer* firstInitializer = FireBaseInitializer::Instance.Get();

    // A later scene with its own copies: a second check would now fail and say so.
    Service().SetDependencyAnswer(DependencyStatus::UnavailableOther);
    // Drops the lines of the first, successful check, so that the empty list at the end speaks for
    // the copies alone.
    Log::ClearCapture();
    Load(R"([{"id": "copy", "name": "Copy", "components": [
               {"type": "FireBaseInitializer"}, {"type": "FirebaseAnalyticsHandler"}]}])");
    Frames(kCheckFrames);
    // The first objects live in the persistent scene, so replacing the active scene neither
    // destroys them nor lets the copies take over the shared instances.
    EXPECT_EQ(FirebaseAnalyticsHandler::Instance.Get(), first);
    EXPECT_EQ(FireBaseInitializer::Instance.Get(), firstInitializer);
    GameObject* copy = m_engine->ActiveScene()->FindById("copy");
    ASSERT_NE(copy, nullptr);  // the handler removes only itself
    EXPECT_EQ(copy->GetComponent<FirebaseAnalyticsHandler>(), nullptr);
    // The copied initializer stays on its object but does nothing: its flag remains false and,
    // although the answer is now a failure, no error line appears.
    EXPECT_NE(copy->GetComponent<FireBaseInitializer>(), nullptr);
    EXPECT_FALSE(copy->GetComponent<FireBaseInitializer>()->_firebaseInitialized);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(AnalyticsStartupTest, WithoutAHandlerTheCheckStillSucceedsButNothingIsSwitchedOn) {
    Load(R"([{"id": "init", "name": "Init", "components": [{"type": "FireBaseInitializer"}]}])");
    Frames(kCheckFrames);
    EXPECT_TRUE(FireBaseInitializer::Instance->_firebaseInitialized);
    // The initializer sets its own flag by itself, but switching collection on is the handler's
    // part, so without one the service stays off and neither of the success lines is written.
    EXPECT_FALSE(Service().CollectionEnabled());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(AnalyticsStartupTest, WithoutAnInitializerTheLineBeginsWithTheSpace) {
    Load(R"([{"id": "handler", "name": "Handler", "components": [{"type": "FirebaseAnalyticsHandler"}]}])");
    Frames(kCheckFrames);
    FirebaseAnalyticsHandler::Instance->LogFirebaseEvent("MAINMENU");
    // The word before the event name comes from the initializer. With none present it is empty,
    // and what remains is the separating space followed by the name.
    EXPECT_EQ(Lines(), std::vector<std::string>{" MAINMENU"});
    EXPECT_TRUE(Events().empty());
}

TEST_F(AnalyticsStartupTest, ANestedInitializerGoesWithItsScene) {
    Load(R"([{"id": "holder", "name": "Holder", "children": [
               {"id": "nested", "name": "Nested", "components": [{"type": "FireBaseInitializer"}]}]}])");
    ASSERT_TRUE(FireBaseInitializer::Instance);
    // Unlike the root object of the start scene, a nested one is not moved to the persistent
    // scene.
    EXPECT_EQ(FireBaseInitializer::Instance->GetGameObject().GetScene(), m_engine->ActiveScene());
    // The scene is replaced before any frame has run, so the check is still waiting for its answer
    // when its initializer disappears.
    Load(R"([])");
    EXPECT_FALSE(FireBaseInitializer::Instance);
    Frames(kCheckFrames);  // its check's answer finds nobody
    EXPECT_TRUE(Lines().empty());
}

TEST_F(AnalyticsStartupTest, TheAdAnalyticsSdkStartsBeforeTheFirstFrameAndOnEveryListenerAnswer) {
    Load(kStartScene);
    EXPECT_FALSE(Service().AdAnalyticsInitialized());
    Frames(1);
    // Load stops after Awake and OnEnable, where the SDK is still untouched. The single frame is
    // what starts it, exactly once.
    EXPECT_EQ(Service().AdAnalyticsInitializeCount(), 1);

    // Looked up in the persistent scene because the whole start object, with this component on it,
    // has moved there.
    GameAnalyticsInitializer* initializer =
        m_engine->PersistentScene().FindById("analytics")->GetComponent<GameAnalyticsInitializer>();
    ASSERT_NE(initializer, nullptr);
    int expected = 1;
    // The answers are called by operation name. Each starts the SDK once more, whether tracking
    // was allowed or not, so the count goes from 1 to 5.
    for (const char* answer : {"GameAnalyticsATTListenerNotDetermined", "GameAnalyticsATTListenerRestricted",
                               "GameAnalyticsATTListenerDenied", "GameAnalyticsATTListenerAuthorized"}) {
        const OperationInfo* op = initializer->Type()->FindOperation(answer);
        ASSERT_NE(op, nullptr) << answer;
        op->call(*initializer, {});
        EXPECT_EQ(Service().AdAnalyticsInitializeCount(), ++expected) << answer;
    }
}

}  // namespace
}  // namespace rr
