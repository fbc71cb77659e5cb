/*
 * Translates script lines into calls on the engine's device memory, the simulated consent service
 * and the current ad network. Handlers check the words of a line before they change anything, and
 * keep no state of their own: what a line sets lives in the service it was sent to. A malformed
 * line throws ScriptError, while a well-formed action that finds nothing to act on throws
 * ExpectationFailed, so a script author can tell a typo from a game that behaved differently.
 */
#include "app/play/AdCommands.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/adsdk/AdNetwork.hpp"
#include "platform/adsdk/ConsentService.hpp"

namespace rr::play {
namespace {

constexpr const char* kDeviceUsage = "device ram MB";
constexpr const char* kConsentUsage =
    "consent region eea|other | consent form accept | consent form error \"MSG\" | consent update error "
    "\"MSG\"";
constexpr const char* kAdsUsage =
    "ads fill FORMAT on|off | ads latency FORMAT S | ads error FORMAT CODE \"MSG\" | ads paid FORMAT MICROS "
    "CUR | "
    "ads init fail";
constexpr const char* kAdUsage = "ad close | ad reward | ad click | ad showfail \"MSG\"";

// Looked up again for each command instead of being kept, so a handler does not hold on to a
// network from an earlier engine.
AdNetwork& Network() {
    AdNetwork* network = AdNetwork::Current("play script");
    if (!network) throw ScriptError("no engine is running");
    return *network;
}

// The error lists the accepted names through AdFormatNames, so the message needs no edit here when
// a format is added.
AdFormat FormatArg(const std::string& word) {
    const auto format = ParseAdFormat(Unquote(word));
    if (!format)
        throw ScriptError("unknown ad format \"" + Unquote(word) + "\" (one of " + AdFormatNames() + ")");
    return *format;
}

// A double holds every 32-bit integer exactly, so the floor test loses nothing: 3.5 throws instead
// of being cut to 3.
int IntArg(const std::string& word, const char* what) {
    const double v = NumberArg(word, what, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (v != std::floor(v))
        throw ScriptError(std::string(what) + " must be a 32-bit integer, got " + Unquote(word));
    return static_cast<int>(v);
}

/// A whole number of micro-units, read exactly (a double would round values above 2^53).
std::int64_t MicrosArg(const std::string& word) {
    const std::string text = Unquote(word);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so 12x parses as 12 and only the end
    // test rejects it. A number beyond 64 bits comes back as an error. A minus sign is accepted; a
    // leading plus sign or space is not.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw ScriptError("MICROS must be a whole number of micro-units (64 bits), got \"" + text + "\"");
    return value;
}

// Supplies the "actual" half of a failed expectation. A banner gets its own wording because what
// covers the screen then is the page it opened, not the banner itself.
std::string OnScreen(const AdNetwork& network) {
    const auto format = network.AdOnScreen();
    if (!format) return "nothing on screen";
    if (*format == AdFormat::Banner) return "a banner's page on screen";
    return "an ad of format " + std::string(AdFormatName(*format)) + " on screen";
}

void Device(PlayContext& ctx, const Args& a) {
    RequireArgs(a, 2, 2, kDeviceUsage);
    if (Unquote(a[0]) != "ram") throw ScriptError(std::string("usage: ") + kDeviceUsage);
    const int mb = IntArg(a[1], "MB");
    if (mb < 0) throw ScriptError("MB must not be negative");
    ctx.GetEngine().SetDeviceMemoryMB(mb);
}

void Consent(PlayContext&, const Args& a) {
    const std::string usage = std::string("usage: ") + kConsentUsage;
    if (a.empty()) throw ScriptError(usage);
    const std::string what = Unquote(a[0]);
    // Fetched before the subcommand is looked at, so without an engine even a misspelt line
    // reports the missing engine first.
    ConsentService& consent = Network().Consent();
    if (what == "region") {
        RequireArgs(a, 2, 2, "consent region eea|other");
        const auto region = ParseConsentRegion(Unquote(a[1]));
        if (!region) throw ScriptError("usage: consent region eea|other");
        consent.SetRegion(*region);
    } else if (what == "form" && a.size() == 2 && Unquote(a[1]) == "accept") {
        // AcceptForm returns false when no form is up, which fails the expectation. The error form
        // below has no such check, because it may also apply to a form shown later.
        if (!consent.AcceptForm()) throw ExpectationFailed("a consent form on screen", "none");
    } else if (what == "form" && a.size() == 3 && Unquote(a[1]) == "error") {
        consent.FailForm(Unquote(a[2]));
    } else if (what == "update" && a.size() == 3 && Unquote(a[1]) == "error") {
        consent.FailUpdates(Unquote(a[2]));
    } else {
        // The form and update branches test their word count in the condition itself, so a line
        // such as "consent form" with nothing after it ends here with the full usage.
        throw ScriptError(usage);
    }
}

void Ads(PlayContext&, const Args& a) {
    const std::string usage = std::string("usage: ") + kAdsUsage;
    if (a.empty()) throw ScriptError(usage);
    const std::string what = Unquote(a[0]);
    AdNetwork& network = Network();
    if (what == "init") {
        RequireArgs(a, 2, 2, "ads init fail");
        if (Unquote(a[1]) != "fail") throw ScriptError("usage: ads init fail");
        network.FailInitialization();
    } else if (what == "fill") {
        RequireArgs(a, 3, 3, "ads fill FORMAT on|off");
        const AdFormat format = FormatArg(a[1]);
        const std::string onOff = Unquote(a[2]);
        // Both words are checked before the call, because the comparison below would otherwise
        // take any typo for off.
        if (onOff != "on" && onOff != "off") throw ScriptError("usage: ads fill FORMAT on|off");
        network.SetFill(format, onOff == "on");
    } else if (what == "latency") {
        RequireArgs(a, 3, 3, "ads latency FORMAT S");
        const AdFormat format = FormatArg(a[1]);
        const double seconds = NumberArg(a[2], "S");
        // Zero is accepted as a latency; only negative values are refused.
        if (seconds < 0) throw ScriptError("S must not be negative");
        network.SetLoadLatency(format, seconds);
    } else if (what == "error") {
        RequireArgs(a, 4, 4, "ads error FORMAT CODE \"MSG\"");
        const AdFormat format = FormatArg(a[1]);
        network.SetLoadError(format, AdError(IntArg(a[2], "CODE"), Unquote(a[3])));
    } else if (what == "paid") {
        RequireArgs(a, 4, 4, "ads paid FORMAT MICROS CUR");
        const AdFormat format = FormatArg(a[1]);
        network.SetPaidValue(format, MicrosArg(a[2]), Unquote(a[3]));
    } else {
        throw ScriptError(usage);
    }
}

void Ad(PlayContext&, const Args& a) {
    const std::string usage = std::string("usage: ") + kAdUsage;
    if (a.empty()) throw ScriptError(usage);
    const std::string what = Unquote(a[0]);
    AdNetwork& network = Network();
    // Handled ahead of the other actions because it alone takes a second word. After it returns, a
    // single size check covers close, reward and click.
    if (what == "showfail") {
        RequireArgs(a, 2, 2, "ad showfail \"MSG\"");
        network.FailShow(Unquote(a[1]));
        return;
    }
    if (a.size() != 1) throw ScriptError(usage);
    if (what == "close") {
        if (!network.CloseAd()) throw ExpectationFailed("an ad on screen to close", OnScreen(network));
    } else if (what == "reward") {
        // Asked before EarnReward so that a second reward for the same ad is reported as already
        // earned, not as a missing rewarded ad.
        if (network.RewardEarnedOnScreen())
            throw ExpectationFailed("a rewarded ad on screen whose reward is not earned yet",
                                    "its reward earned");
        if (!network.EarnReward()) throw ExpectationFailed("a rewarded ad on screen", OnScreen(network));
    } else if (what == "click") {
        if (!network.ClickAd())
            throw ExpectationFailed("an ad on screen or a banner on display to click", OnScreen(network));
    } else {
        throw ScriptError(usage);
    }
}

}  // namespace

void AddAdCommands(PlayCommands& commands) {
    commands.Add("device", Device);
    commands.Add("consent", Consent);
    commands.Add("ads", Ads);
    commands.Add("ad", Ad);
}

}  // namespace rr::play
