// What the real analytics services would refuse: the store marks such events instead of losing them.

#include "platform/analyticssdk/AnalyticsRules.hpp"

#include <gtest/gtest.h>

#include <string>

namespace rr {
namespace {

// The reason is compared as a whole, so a change of wording in the rules fails these tests too.
struct Case {
    std::string value;
    std::string reason;  // empty: accepted
};

/// The reason a check gives, or "" when it passed.
std::string Reason(const Status& check) {
    // Error() is read only when the check failed.
    return check ? std::string() : check.Error();
}

TEST(AnalyticsRulesTest, EventAndParameterNames) {
    // Exactly at the limit: these 40 characters pass, and one more makes 41 and is refused.
    const std::string forty(40, 'a');
    // Reserved prefixes are refused although their characters are all allowed. The accented letter
    // is two UTF-8 bytes, and neither counts as a letter.
    const Case cases[] = {
        {"MAINMENU", ""},
        {"GamePlay", ""},
        {"a", ""},
        {"level_3_done", ""},
        {forty, ""},
        {forty + "a", "event name is longer than 40 characters"},
        {"", "event name is empty"},
        {"1st_run", "event name does not start with a letter"},
        {"_hidden", "event name does not start with a letter"},
        {"Ad Action = Show", "event name has characters other than letters, digits and underscores"},
        {"adValue.CurrencyCode = USD",
         "event name has characters other than letters, digits and underscores"},
        {"caf\xc3\xa9", "event name has characters other than letters, digits and underscores"},
        {"firebase_open", "event name starts with the reserved prefix \"firebase_\""},
        {"ga_session", "event name starts with the reserved prefix \"ga_\""},
        {"google_x", "event name starts with the reserved prefix \"google_\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Reason(AnalyticsRules::CheckName("event name", c.value)), c.reason) << c.value;
    // This name breaks two rules, with a comma at the start and forbidden characters after it, but
    // only the first letter is reported: a check gives one reason. The kind of name passed in
    // begins the message.
    EXPECT_EQ(Reason(AnalyticsRules::CheckName("parameter name", ", adValue.Value = 2000")),
              "parameter name does not start with a letter");
}

TEST(AnalyticsRulesTest, AdNetworkNamesAndCurrencies) {
    // Digits and underscores pass, and a single capital, as in "Admob", is enough to be refused.
    const Case sdkNames[] = {
        {"admob", ""},
        {"ad_mob2", ""},
        {"ADMOB", "ad SDK name is not lower case"},
        {"Admob", "ad SDK name is not lower case"},
        {"", "ad SDK name is empty"},
    };
    for (const Case& c : sdkNames)
        EXPECT_EQ(Reason(AnalyticsRules::CheckAdSdkName(c.value)), c.reason) << c.value;

    // Wrong case, too short, too long and empty share one reason.
    const Case currencies[] = {
        {"USD", ""},
        {"EUR", ""},
        {"usd", "currency is not a three-letter upper-case code"},
        {"US", "currency is not a three-letter upper-case code"},
        {"USDT", "currency is not a three-letter upper-case code"},
        {"", "currency is not a three-letter upper-case code"},
    };
    for (const Case& c : currencies)
        EXPECT_EQ(Reason(AnalyticsRules::CheckCurrency(c.value)), c.reason) << c.value;
}

}  // namespace
}  // namespace rr
