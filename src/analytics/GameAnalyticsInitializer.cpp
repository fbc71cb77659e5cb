/*
 * Sends the scene's Start and the four tracking-permission answers to the same
 * AdAnalytics::Initialize call, so the answer itself makes no difference to what is started. The
 * class keeps no state and does not limit how often the call is made: an answer that arrives after
 * Start makes it a second time.
 */
#include "analytics/GameAnalyticsInitializer.hpp"

#include "platform/analyticssdk/AdAnalytics.hpp"

namespace rr {

void GameAnalyticsInitializer::Describe(TypeBuilder<GameAnalyticsInitializer>& t) {
    t.Op("GameAnalyticsATTListenerNotDetermined",
         &GameAnalyticsInitializer::GameAnalyticsATTListenerNotDetermined)
        .Op("GameAnalyticsATTListenerRestricted",
            &GameAnalyticsInitializer::GameAnalyticsATTListenerRestricted)
        .Op("GameAnalyticsATTListenerDenied", &GameAnalyticsInitializer::GameAnalyticsATTListenerDenied)
        .Op("GameAnalyticsATTListenerAuthorized",
            &GameAnalyticsInitializer::GameAnalyticsATTListenerAuthorized);
}

// Does not wait for a permission answer.
void GameAnalyticsInitializer::Start() {
    AdAnalytics::Initialize();
}

void GameAnalyticsInitializer::GameAnalyticsATTListenerNotDetermined() {
    AdAnalytics::Initialize();
}
void GameAnalyticsInitializer::GameAnalyticsATTListenerRestricted() {
    AdAnalytics::Initialize();
}
void GameAnalyticsInitializer::GameAnalyticsATTListenerDenied() {
    AdAnalytics::Initialize();
}
void GameAnalyticsInitializer::GameAnalyticsATTListenerAuthorized() {
    AdAnalytics::Initialize();
}

}  // namespace rr
