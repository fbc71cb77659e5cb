// The analytics play commands: which events `expect event`, `noevent` and `dropped` match, from
// the mark on, for the ad manager's ad and revenue events as well as the screens' events.

#include "app/play/AnalyticsCommands.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/play/ScriptLine.hpp"
#include "platform/analyticssdk/AdAnalytics.hpp"
#include "platform/analyticssdk/AnalyticsService.hpp"
#include "platform/analyticssdk/AppAnalytics.hpp"
#include "platform/engine/base/Log.hpp"

namespace rr::play {
namespace {

// Separates an expectation that is not met from a line that could not be run at all, such as one
// with an unknown command or a bad argument.
enum class Outcome { Holds, Fails, ScriptIsWrong };

// Runs one script line the way the runner does.
Outcome RunLine(PlayContext& ctx, const std::string& line) {
    auto words = SplitWords(line);
    if (!words || words->empty()) return Outcome::ScriptIsWrong;
    std::string name = (*words)[0];
    std::size_t first = 1;
    // Expectations are registered under two words, so `expect event first "A"` looks up "expect
    // event" and passes on `first` and `A`. Other commands use one word: `analytics deps Broken`
    // looks up "analytics" and passes on the rest.
    if (name == "expect") {
        name += " " + (*words)[1];
        first = 2;
    }
    const Command* command = PlayCommands::Instance().Find(name);
    if (!command) return Outcome::ScriptIsWrong;
    try {
        (*command)(ctx, Args(words->begin() + static_cast<std::ptrdiff_t>(first), words->end()));
    } catch (const ExpectationFailed&) {
        return Outcome::Fails;
    } catch (const ScriptError&) {
        return Outcome::ScriptIsWrong;
    }
    return Outcome::Holds;
}

TEST(AnalyticsCommandsTest, MatchEventsOfEachKindSinceTheMark) {
    Log::SetConsole(false);
    Log::ClearCapture();
    Engine engine;
    PlayContext ctx(engine);
    // Started first so that the ad and business events below are sent to a running SDK.
    AdAnalytics::Initialize();
    AppAnalytics::LogEvent("Before");
    // Moves the starting point past "Before". That event is still stored, but the expectations no
    // longer see it, so `noevent` holds for it.
    ASSERT_EQ(RunLine(ctx, "mark"), Outcome::Holds);
    // The upper-case "ADMOB" makes this an event the real service would drop, while the lower-case
    // one below is accepted. Together they let `expect dropped` be tried both ways.
    AdAnalytics::LogAdEvent(AdAction::Show, AdType::Banner, "ADMOB", " _BannerAdId unit-1");
    AdAnalytics::LogAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, "admob", "<RewardedAd>");
    AdAnalytics::LogBusinessEvent("USD", 2000, "InterStitial ad id", "unit-2", "");
    AppAnalytics::LogEvent("adValue.CurrencyCode = USD", ", adValue.Value = 2000", "v");

    struct Case {
        const char* line;
        Outcome outcome;
    };
    // `expect event` also matches an event that would be dropped, as the first and third lines
    // show. Text is compared with its case and leading spaces. For a `first` event the name alone
    // is enough, even if it was sent with a parameter; a parameter name without a value is a
    // script error.
    const Case cases[] = {
        {R"(expect event ad Show Banner "ADMOB" " _BannerAdId unit-1")", Outcome::Holds},
        {R"(expect event ad Show Banner "admob" " _BannerAdId unit-1")", Outcome::Fails},
        {R"(expect dropped ad Show Banner "ADMOB" " _BannerAdId unit-1")", Outcome::Holds},
        {R"(expect dropped ad RewardReceived RewardedVideo "admob" "<RewardedAd>")", Outcome::Fails},
        {R"(expect event business USD 2000 "InterStitial ad id" "unit-2")", Outcome::Holds},
        {R"(expect event business USD 2001 "InterStitial ad id" "unit-2")", Outcome::Fails},
        {R"(expect noevent business EUR 2000 "InterStitial ad id" "unit-2")", Outcome::Holds},
        {R"(expect event first "adValue.CurrencyCode = USD")", Outcome::Holds},
        {R"(expect event first "adValue.CurrencyCode = USD" ", adValue.Value = 2000" "v")", Outcome::Holds},
        {R"(expect event first "adValue.CurrencyCode = USD" ", adValue.Value = 2000" "w")", Outcome::Fails},
        {R"(expect noevent first "Before")", Outcome::Holds},
        {R"(expect event first "Before")", Outcome::Fails},
        {R"(expect event ad Shown Banner "a" "b")", Outcome::ScriptIsWrong},
        {R"(expect event business USD 1.5 "a" "b")", Outcome::ScriptIsWrong},
        {R"(expect event first "A" "B")", Outcome::ScriptIsWrong},
        {R"(expect event second "A")", Outcome::ScriptIsWrong},
        {R"(analytics deps Broken)", Outcome::ScriptIsWrong},
    };
    for (const Case& c : cases) EXPECT_EQ(RunLine(ctx, c.line), c.outcome) << c.line;

    // Kept until after the table because it changes the service's settings rather than only
    // reading events.
    ASSERT_EQ(RunLine(ctx, "analytics deps UnavailablePermission"), Outcome::Holds);
    EXPECT_EQ(AnalyticsService::Current("test")->GetSettings().dependencyStatus,
              DependencyStatus::UnavailablePermission);
    Log::SetConsole(true);
}

}  // namespace
}  // namespace rr::play
