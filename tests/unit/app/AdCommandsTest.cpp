// The play-script commands of the device, the consent service and the ad network, run as scripts
// against a small scene whose probe asks for ads and consent as a game would and logs what comes.

#include "app/play/AdCommands.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/play/PlayRunner.hpp"
#include "platform/adsdk/ConsentForm.hpp"
#include "platform/adsdk/ConsentInformation.hpp"
#include "platform/adsdk/InterstitialAd.hpp"
#include "platform/adsdk/MobileAds.hpp"
#include "platform/adsdk/RewardedAd.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;

// Gives the form the scripts match in the log: an error with code 2 and message "Network error:
// offline." becomes "2 Network error: offline.", and no error becomes "ok".
std::string AnswerText(const std::optional<AdError>& e) {
    return e ? std::to_string(e->Code()) + " " + e->Message() : "ok";
}

/// Asks for ads and consent as the game's ad code would, and logs every answer and event.
class AdSdkProbe : public Component {
public:
    // These strings are the names a script uses in `call AdSdkProbe.<name>`. An operation that is
    // renamed here must be renamed in the scripts too.
    static void Describe(TypeBuilder<AdSdkProbe>& t) {
        t.Op("LoadInterstitial", &AdSdkProbe::LoadInterstitial)
            .Op("ShowInterstitial", &AdSdkProbe::ShowInterstitial)
            .Op("LoadRewarded", &AdSdkProbe::LoadRewarded)
            .Op("ShowRewarded", &AdSdkProbe::ShowRewarded)
            .Op("GatherConsent", &AdSdkProbe::GatherConsent)
            .Op("Initialize", &AdSdkProbe::Initialize)
            .Op("LogRam", &AdSdkProbe::LogRam);
    }

    // Set at boot, before a script can load an ad, so that the callbacks below run on the main
    // thread with the rest of the component.
    void Awake() override { MobileAds::SetRaiseAdEventsOnMainThread(true); }

    // The answer arrives later through the callback, so the scripts wait, usually 0.6 seconds,
    // before they look for the "loaded" line or show the ad.
    void LoadInterstitial() {
        InterstitialAd::Load(
            std::string(TestAdUnitId(AdFormat::Interstitial)), {},
            InterstitialAd::LoadCallback::Bind(*this, [this](const auto& ad, const auto& error) {
                Log::Info("interstitial loaded: " + AnswerText(error));
                // Attached as soon as the ad arrives and before it can be shown, so that the
                // "opened" event is not missed.
                if (ad) Attach(*ad, "interstitial");
                // Assigned after a failure as well: an answer without an ad replaces the one held
                // before, and a later show then does nothing.
                m_interstitial = ad;
            }));
    }
    // Does nothing and logs nothing when no ad is held, so a script that forgets to load first
    // fails at its next log expectation.
    void ShowInterstitial() {
        if (m_interstitial) m_interstitial->Show();
    }
    void LoadRewarded() {
        RewardedAd::Load(std::string(TestAdUnitId(AdFormat::Rewarded)), {},
                         RewardedAd::LoadCallback::Bind(*this, [this](const auto& ad, const auto& error) {
                             Log::Info("rewarded loaded: " + AnswerText(error));
                             if (ad) Attach(*ad, "rewarded");
                             m_rewarded = ad;
                         }));
    }
    void ShowRewarded() {
        if (m_rewarded)
            m_rewarded->Show(AdCallback<Reward>::Bind(*this, [](const Reward& r) {
                // The amount is cut to a whole number so that the line reads "reward coins 10",
                // with no decimals for the scripts to match.
                Log::Info("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
            }));
    }
    // Works in two steps: the consent information is updated first, and the form is requested from
    // inside that answer. Each step logs its own line, so a script can tell how far it got.
    void GatherConsent() {
        ConsentInformation::Update(
            {}, AdCallback<std::optional<FormError>>::Bind(*this, [this](const auto& e) {
                Log::Info("consent updated: " + (e ? e->Message() : std::string("none")));
                // A failed update ends here. The form is not requested and no "consent dismissed"
                // line follows.
                if (e) return;
                ConsentForm::LoadAndShowConsentFormIfRequired(
                    AdCallback<std::optional<FormError>>::Bind(*this, [](const auto& f) {
                        // "none" means that the form step ended without an error; it does not say
                        // what the user chose.
                        Log::Info("consent dismissed: " + (f ? f->Message() : std::string("none")));
                    }));
            }));
    }
    void Initialize() {
        MobileAds::Initialize(MobileAds::InitializationCallback::Bind(*this, [](const auto& status) {
            // Success is judged by whether a status object came back. With `ads init fail` there
            // is none, and the line says "failed".
            Log::Info(std::string("initialized: ") + (status ? "ok" : "failed"));
        }));
    }
    void LogRam() { Log::Info("ram " + std::to_string(Engine::Current().DeviceMemoryMB())); }

private:
    // Serves both formats through their common base. The callbacks outlive this call, so each
    // takes its own copy of the name rather than a reference to the argument.
    void Attach(FullScreenAd& ad, const std::string& name) {
        ad.OnAdFullScreenContentOpened().Add(
            AdCallback<>::Bind(*this, [name] { Log::Info(name + " opened"); }));
        ad.OnAdClicked().Add(AdCallback<>::Bind(*this, [name] { Log::Info(name + " clicked"); }));
        ad.OnAdFullScreenContentClosed().Add(
            AdCallback<>::Bind(*this, [name] { Log::Info(name + " closed"); }));
        ad.OnAdPaid().Add(AdCallback<AdValue>::Bind(*this, [name](const AdValue& v) {
            // The value is printed in full as a whole number. The script with 5000000000 relies on
            // this, as that amount does not fit in 32 bits.
            Log::Info(name + " paid " + std::to_string(v.value) + " " + v.currencyCode);
        }));
        ad.OnAdFullScreenContentFailed().Add(AdCallback<AdError>::Bind(
            *this, [name](const AdError& e) { Log::Info(name + " failed: " + e.Message()); }));
    }

    // Shared ownership keeps the ad alive between the load callback and a later show. The ad stays
    // held after it closes, until the next load answers.
    std::shared_ptr<InterstitialAd> m_interstitial;
    std::shared_ptr<RewardedAd> m_rewarded;
};

// One script and its expected result. In the cases below, code 0 means the script passed, 1 that
// an expectation or an ad action did not fit the state, and 2 that a line was malformed.
struct ScriptCase {
    // Used both as the file name of the script and as the GoogleTest name, so it must be unique
    // and made of letters, digits and underscores.
    const char* name;
    const char* script;
    int exitCode;
    // Begins with the number of the script line at fault, so adding a line to a script above that
    // point means changing the message.
    const char* message;  // after "file:" on stderr ("" for none)
};

// Builds a small project in a temporary folder for each case: a build file listing one scene, and
// that scene with the probe in it.
class AdCommandsTest : public testing::TestWithParam<ScriptCase> {
protected:
    // The type must be registered before a script boots, because the scene file names the probe by
    // this string. Once for the suite is enough.
    static void SetUpTestSuite() { ComponentRegistry::Instance().Register<AdSdkProbe>("AdSdkProbe"); }

    AdCommandsTest() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // folder name is taken from that string only after the call succeeds.
        std::string pattern = (fs::temp_directory_path() / "roadrules-adcommands-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_folder = pattern;
        fs::create_directories(m_folder / "scenes");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the runner opens it. The same holds for the scene and the script.
        std::ofstream(m_folder / "build.json")
            << R"({"scenes": [{"name": "Probe", "file": "scenes/Probe.json"}]})";
        std::ofstream(m_folder / "scenes/Probe.json")
            << R"({"objects": [{"id": "probe", "name": "Probe", "components": [{"type": "AdSdkProbe"}]}]})";
    }
    ~AdCommandsTest() override {
        // With an error code argument remove_all reports a failure there instead of throwing,
        // which matters inside a destructor.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    fs::path m_folder;
};

TEST_P(AdCommandsTest, ExitCodeAndMessage) {
    const ScriptCase& c = GetParam();
    const fs::path file = m_folder / (std::string(c.name) + ".play");
    std::ofstream(file) << c.script;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // The second option is the data directory. It is left empty here, so the runs share no stored
    // state.
    const int code = ExitStatus(play::RunScript(file, {m_folder, {}, 60.0, 1}));
    const std::string err = testing::internal::GetCapturedStderr();
    // Standard output is not checked, but its capture has to be ended before the next case can
    // start one.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, c.exitCode) << err;
    if (*c.message) {
        // Searches for the path, a colon and the message as one piece, so the line number is
        // checked while other output around it is allowed.
        EXPECT_NE(err.find(file.string() + ":" + c.message), std::string::npos) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, AdCommandsTest,
    testing::Values(
        ScriptCase{
            "interstitial_shown_clicked_closed",
            "boot\ncall AdSdkProbe.LoadInterstitial\nwait 0.6\nexpect log \"interstitial loaded: ok\"\n"
            "call AdSdkProbe.ShowInterstitial\nframes 1\nexpect log \"interstitial opened\"\n"
            "expect field AdNetwork.adOnScreen \"interstitial\"\nwait 5\nad click\nframes 1\n"
            "expect log \"interstitial clicked\"\nexpect nolog \"interstitial closed\"\nad close\nframes 1\n"
            "expect log \"interstitial closed\"\nexpect field AdNetwork.adOnScreen null\n",
            0, ""},
        ScriptCase{
            "rewarded_once",
            "boot\ncall AdSdkProbe.LoadRewarded\nwait 0.6\ncall AdSdkProbe.ShowRewarded\n"
            "frames 1\nad reward\nframes 1\nexpect log \"reward coins 10\"\nad reward\n",
            1, "9: expected a rewarded ad on screen whose reward is not earned yet, got its reward earned"},
        ScriptCase{"close_with_nothing_on_screen", "boot\nad close\n", 1,
                   "2: expected an ad on screen to close, got nothing on screen"},
        ScriptCase{
            "reward_on_an_interstitial",
            "boot\ncall AdSdkProbe.LoadInterstitial\nwait 0.6\ncall AdSdkProbe.ShowInterstitial\nad reward\n",
            1, "5: expected a rewarded ad on screen, got an ad of format interstitial on screen"},
        ScriptCase{"no_fill",
                   "ads fill interstitial off\nboot\ncall AdSdkProbe.LoadInterstitial\nwait 0.6\n"
                   "expect log \"interstitial loaded: 3 No fill: the network had no ad for this request.\"\n",
                   0, ""},
        ScriptCase{"scripted_error_and_latency",
                   "boot\nads error interstitial 2 \"Network error: offline.\"\nads latency interstitial 2\n"
                   "call AdSdkProbe.LoadInterstitial\nwait 1.9\nexpect nolog \"interstitial loaded: 2 "
                   "Network error: "
                   "offline.\"\nwait 0.2\nexpect log \"interstitial loaded: 2 Network error: offline.\"\n",
                   0, ""},
        ScriptCase{"paid_above_32_bits",
                   "boot\nads paid interstitial 5000000000 EUR\ncall AdSdkProbe.LoadInterstitial\n"
                   "wait 0.6\ncall AdSdkProbe.ShowInterstitial\nframes 1\n"
                   "expect log \"interstitial paid 5000000000 EUR\"\n",
                   0, ""},
        ScriptCase{
            "show_fails",
            "boot\ncall AdSdkProbe.LoadInterstitial\nwait 0.6\nad showfail \"No renderer.\"\n"
            "call AdSdkProbe.ShowInterstitial\nframes 1\nexpect log \"interstitial failed: No renderer.\"\n"
            "expect field AdNetwork.adOnScreen null\n",
            0, ""},
        ScriptCase{
            "consent_form_answered",
            "consent region eea\nboot\ncall AdSdkProbe.GatherConsent\nwait 0.5\n"
            "expect log \"consent updated: none\"\nexpect field ConsentInformation.formOnScreen true\n"
            "expect field ConsentInformation.canRequestAds false\nexpect nolog \"consent dismissed: none\"\n"
            "consent form accept\nframes 1\nexpect log \"consent dismissed: none\"\n"
            "expect field ConsentInformation.consentStatus \"Obtained\"\n",
            0, ""},
        ScriptCase{"consent_form_error",
                   "consent region eea\nconsent form error \"Form unavailable.\"\nboot\n"
                   "call AdSdkProbe.GatherConsent\nwait 0.5\n"
                   "expect log \"consent dismissed: Form unavailable.\"\n",
                   0, ""},
        ScriptCase{"consent_update_error",
                   "consent update error \"Offline.\"\nboot\ncall AdSdkProbe.GatherConsent\n"
                   "wait 0.3\nexpect log \"consent updated: Offline.\"\n",
                   0, ""},
        ScriptCase{"accept_without_a_form", "boot\nconsent form accept\n", 1,
                   "2: expected a consent form on screen, got none"},
        ScriptCase{"init_fails",
                   "ads init fail\nboot\ncall AdSdkProbe.Initialize\nwait 0.4\n"
                   "expect log \"initialized: failed\"\nexpect field MobileAds.initialized false\n",
                   0, ""},
        ScriptCase{"device_ram", "device ram 3071\nboot\ncall AdSdkProbe.LogRam\nexpect log \"ram 3071\"\n",
                   0, ""},
        ScriptCase{
            "unknown_format", "ads fill video on\n", 2,
            "1: unknown ad format \"video\" (one of banner, interstitial, rewarded, rewardedinterstitial, "
            "appopen)"},
        ScriptCase{"micros_not_whole", "ads paid banner 1.5 USD\n", 2,
                   "1: MICROS must be a whole number of micro-units (64 bits), got \"1.5\""},
        ScriptCase{"bad_region", "consent region mars\n", 2, "1: usage: consent region eea|other"}),
    [](const testing::TestParamInfo<ScriptCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace rr
