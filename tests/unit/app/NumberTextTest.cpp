// Numbers typed on the command line and in play scripts: decimal only, finite, within bounds that
// the error states readably; and the options of `roadrules` checked that way.

#include "app/NumberText.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "RunGame.hpp"

namespace rr::test {
namespace {

// Checks the number parsers on their own, then through the options of the game. ParseDecimal,
// ParseWholeNumber and ParseUnsigned return either a value or an error that starts with "must be"
// and quotes the text as typed. The last test expects the same wording from the command line, with
// the option's name put in front.
TEST(NumberTextTest, DecimalsWithinTheirBounds) {
    struct Case {
        const char* text;
        // Refused rows put 0 here as filler; it is not compared for them.
        double value;       // when it is accepted
        const char* error;  // when it is not
    };
    // A row with a null error must parse. Text that is no decimal number gets "must be a number",
    // while 1e400 is well formed but too large for a double, so it gets the range message, as 0
    // and -1 do.
    const Case cases[] = {
        {"60", 60, nullptr},
        {"+2.5", 2.5, nullptr},
        {"1.5", 1.5, nullptr},
        {"1e3", 1000, nullptr},
        {"10000", 10000, nullptr},
        {"0x10", 0, "must be a number, got \"0x10\""},
        {"nan", 0, "must be a number, got \"nan\""},
        {"inf", 0, "must be a number, got \"inf\""},
        {"-infinity", 0, "must be a number, got \"-infinity\""},
        {"1e", 0, "must be a number, got \"1e\""},
        {"", 0, "must be a number, got \"\""},
        {" 5", 0, "must be a number, got \" 5\""},
        {"0", 0, "must be from 1 to 10000, got \"0\""},
        {"-1", 0, "must be from 1 to 10000, got \"-1\""},
        {"1e400", 0, "must be from 1 to 10000, got \"1e400\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<double> parsed = ParseDecimal(c.text, 1, 10000);
        if (c.error) {
            EXPECT_EQ(parsed.Error(), c.error);
        } else {
            // ASSERT rather than EXPECT, because the next line reads the value, which a failed
            // parse does not have.
            ASSERT_TRUE(parsed) << parsed.Error();
            EXPECT_DOUBLE_EQ(*parsed, c.value);
        }
    }
    EXPECT_EQ(ParseDecimal("-5", 0, std::numeric_limits<double>::max()).Error(),
              "must be from 0 to 1.7976931348623157e+308, got \"-5\"")
        << "a bound reads in a few digits, not 309";
}

TEST(NumberTextTest, WholeNumbersWithinTheirBounds) {
    EXPECT_EQ(*ParseWholeNumber("-3", -5, 5), -3);
    EXPECT_EQ(*ParseWholeNumber("2147483647", 0, 2147483647), 2147483647);
    // Malformed text and values out of range share one message here, unlike ParseDecimal.
    // 2147483648 is one past the upper bound, and even +1 is refused.
    for (const char* bad : {"2147483648", "-1", "1.0", "1e3", "0x1", "+1", "", "-"})
        EXPECT_EQ(ParseWholeNumber(bad, 0, 2147483647).Error(),
                  "must be a whole number from 0 to 2147483647, got \"" + std::string(bad) + "\"");

    // The largest 64-bit value is also the bound passed in, so the first refused text below, one
    // greater, checks that the parser reports overflow instead of wrapping round to 0.
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(*ParseUnsigned("18446744073709551615", most), most);
    EXPECT_EQ(*ParseUnsigned("0", most), 0u);
    for (const char* bad : {"18446744073709551616", "-1", "0x10", "+1", "1e3", ""})
        EXPECT_EQ(ParseUnsigned(bad, most).Error(),
                  "must be a whole number from 0 to 18446744073709551615, got \"" + std::string(bad) + "\"");
}

// Each is refused before anything runs: none of these may start a game (--fps nan used to spin).
TEST(NumberTextTest, TheCommandLineRefusesNumbersOutsideTheirOptions) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--fps nan autoplay", "--fps: must be a number, got \"nan\""},
        {"--fps inf autoplay", "--fps: must be a number, got \"inf\""},
        {"--fps -60 autoplay", "--fps: must be from 1 to 10000, got \"-60\""},
        {"--fps 0x3c autoplay", "--fps: must be a number, got \"0x3c\""},
        {"--seed -1 autoplay", "--seed: must be a whole number from 0 to 18446744073709551615, got \"-1\""},
        {"--seed 18446744073709551616 autoplay",
         "--seed: must be a whole number from 0 to 18446744073709551615, got \"18446744073709551616\""},
        {"--seed 0x10 autoplay",
         "--seed: must be a whole number from 0 to 18446744073709551615, got \"0x10\""},
        {"autoplay --skip-level -1", "--skip-level: must be a whole number from 0 to 2147483647, got \"-1\""},
        {"autoplay --vehicle 1e400", "--vehicle: must be a whole number from 0 to 2147483647, got \"1e400\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // The data folder is meant not to exist, so a non-zero exit code alone would prove little;
        // the message has to show that the option was what stopped the run.
        const GameRun run =
            RunGame("--data-dir /nonexistent/roadrules-never-made " + std::string(c.arguments));
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // The text "level " in the output is taken as the sign that a game was played.
        EXPECT_EQ(run.output.find("level "), std::string::npos) << "the game ran: " << run.output;
    }
}

}  // namespace
}  // namespace rr::test
