// The simulated consent service: not required elsewhere; required in the EEA until the player
// answers the form, which stays on screen until then; the answer kept in the data directory for
// later runs; update and form errors; the privacy options form.

#include "platform/adsdk/ConsentService.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "AdSdkFixture.hpp"
#include "platform/adsdk/ConsentForm.hpp"
#include "platform/adsdk/ConsentInformation.hpp"
#include "platform/engine/base/FileSizeLimit.hpp"

namespace rr {
namespace {

/// What a consent call answered: "none" for no error, else the error's message; empty while it has
/// not answered.
class Answer {
public:
    // The lambda keeps the address of this Answer, so the Answer has to stay alive and in place
    // until the call has answered. One Answer can serve several calls in turn; an answer that was
    // not taken is overwritten by the next.
    AdCallback<std::optional<FormError>> Callback() {
        return [this](const std::optional<FormError>& e) { m_text = e ? e->Message() : "none"; };
    }
    // Reads and clears in one step, so after a Take the text is "" again until another answer
    // arrives. That keeps "still waiting" ("") apart from "answered without an error" ("none").
    std::string Take() { return std::exchange(m_text, {}); }

private:
    std::string m_text;
};

// The base fixture gives fresh folders but no engine, so a test has to call Start before it uses
// Consent() or Update().
class ConsentTest : public test::AdSdkFixture {
protected:
    // Looked up through the current network at each call, because Start replaces the engine and a
    // reference kept from the earlier run could dangle.
    ConsentService& Consent() { return Network().Consent(); }
    /// Updates the consent information and waits for the answer.
    std::string Update(ConsentRequestParameters parameters = {}) {
        // The Answer is local, so the callback has to run before this returns; the 0.25 s below is
        // the time allowed for that. An update that has not answered by then gives "", which
        // matches neither "none" nor an error text.
        Answer answer;
        ConsentInformation::Update(parameters, answer.Callback());
        TheEngine().RunFor(0.25);
        return answer.Take();
    }
};

TEST_F(ConsentTest, OutsideTheEeaConsentIsNotRequired) {
    Start();
    // Until the first update the status is Unknown, and that already forbids ad requests; no
    // region is set here, so the update works with the default one.
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(ConsentInformation::CanRequestAds());
    EXPECT_EQ(Update(), "none");
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::NotRequired);
    EXPECT_TRUE(ConsentInformation::CanRequestAds());
    // When no form is needed the callback still runs, with no error, so a caller that waits for it
    // before going on is not left hanging.
    Answer form;
    ConsentForm::LoadAndShowConsentFormIfRequired(form.Callback());
    TheEngine().RunFor(0.25);
    EXPECT_EQ(form.Take(), "none");
    EXPECT_FALSE(Consent().FormOnScreen());
    // The same Answer can be used again because Take emptied it. Unlike the consent form, which
    // passes quietly when it is not needed, the options form answers with an error.
    ConsentForm::ShowPrivacyOptionsForm(form.Callback());
    TheEngine().RunFor(0.25);
    EXPECT_EQ(form.Take(), "Privacy options are not required for this user.");
}

TEST_F(ConsentTest, InTheEeaTheFormStaysUntilAnsweredAndTheAnswerIsKeptForLaterRuns) {
    Start();
    // The region has to be set before the update, which turns it into the Required status. The
    // update itself still answers "none": needing consent is not an error.
    Consent().SetRegion(ConsentRegion::Eea);
    EXPECT_EQ(Update(), "none");
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
    EXPECT_FALSE(ConsentInformation::CanRequestAds());
    EXPECT_EQ(ConsentInformation::GetPrivacyOptionsRequirementStatus(),
              PrivacyOptionsRequirementStatus::Required);

    Answer form;
    ConsentForm::LoadAndShowConsentFormIfRequired(form.Callback());
    // A whole minute, against the 0.25 s that is enough for the other forms here, so the empty
    // answer means the form is waiting for the player and is not just slow.
    TheEngine().RunFor(60.0);
    EXPECT_TRUE(Consent().FormOnScreen());
    EXPECT_EQ(form.Take(), "") << "the form answered itself";
    // A separate Answer, so that the refusal of the second request cannot be mistaken for an
    // answer to the first form, which stays open and can still be accepted below.
    Answer second;
    ConsentForm::LoadAndShowConsentFormIfRequired(second.Callback());
    Frames(1);
    EXPECT_EQ(second.Take(), "A consent form is already on screen.");
    // AcceptForm tells whether there was a form to accept, so the second call returns false. The
    // callback's result is read after one more frame.
    EXPECT_TRUE(Consent().AcceptForm());
    EXPECT_FALSE(Consent().AcceptForm());
    Frames(1);
    EXPECT_EQ(form.Take(), "none");
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);

    // The new engine works over the same data folder, so the status and region checked next,
    // before any update, come from what the earlier run stored.
    Start();  // the next run on this device
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(ConsentInformation::CanRequestAds()) << "before any update";
    EXPECT_EQ(Consent().Region(), ConsentRegion::Eea);
    // The region is still the EEA, yet an update must not turn Obtained back into Required.
    EXPECT_EQ(Update(), "none");
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
    ConsentForm::LoadAndShowConsentFormIfRequired(form.Callback());
    TheEngine().RunFor(0.25);
    EXPECT_EQ(form.Take(), "none");
    EXPECT_FALSE(Consent().FormOnScreen()) << "an answered user was asked again";

    // This form does open for a player who has already answered, which the consent form above did
    // not.
    ConsentForm::ShowPrivacyOptionsForm(form.Callback());
    TheEngine().RunFor(0.25);
    EXPECT_TRUE(Consent().FormOnScreen());
    Consent().AcceptForm();
    Frames(1);
    EXPECT_EQ(form.Take(), "none");

    // Reset forgets the answer but not the region: nothing sets the EEA again, and the update in
    // the next run still ends in Required.
    ConsentInformation::Reset();
    Start();
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_EQ(Update(), "none");
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
}

TEST_F(ConsentTest, AFailedUpdateLeavesTheStatusAsItWas) {
    Start();
    Consent().FailUpdates("Network error: the consent service is unreachable.");
    EXPECT_EQ(Update(), "Network error: the consent service is unreachable.");
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_EQ(Update(), "Network error: the consent service is unreachable.")
        << "the failure holds for the whole run";
    // One failure is counted for each of the two updates above.
    EXPECT_EQ(Consent().GatheringFailures(), 2);
    Start();
    EXPECT_EQ(Update(), "none") << "an update failure outlived its run";
}

TEST_F(ConsentTest, FormErrors) {
    Start();
    Consent().SetRegion(ConsentRegion::Eea);
    // Only the status matters here: without Required the calls below would answer "none" and show
    // no form.
    Update();
    Answer form;
    Consent().FailForm("The form could not be loaded.");  // nothing on screen: the next form fails
    ConsentForm::LoadAndShowConsentFormIfRequired(form.Callback());
    TheEngine().RunFor(0.25);
    EXPECT_EQ(form.Take(), "The form could not be loaded.");
    EXPECT_FALSE(Consent().FormOnScreen());

    // The failure set above was used up by one form, so this one gets on screen.
    ConsentForm::LoadAndShowConsentFormIfRequired(form.Callback());
    TheEngine().RunFor(0.25);
    ASSERT_TRUE(Consent().FormOnScreen());
    // With a form on screen the same call takes effect on that form and hands its callback the
    // error.
    Consent().FailForm("The form crashed.");
    Frames(1);
    EXPECT_EQ(form.Take(), "The form crashed.");
    // A failed form is no answer from the player, so consent is still required. The two failures
    // counted are the form that did not load and the one that crashed.
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
    EXPECT_EQ(Consent().GatheringFailures(), 2);

    // The privacy options form is not part of gathering consent: its errors are not counted.
    ConsentForm::ShowPrivacyOptionsForm(form.Callback());
    TheEngine().RunFor(0.25);
    ASSERT_TRUE(Consent().FormOnScreen());
    Consent().FailForm("The options form crashed.");
    Frames(1);
    EXPECT_EQ(form.Take(), "The options form crashed.");
    EXPECT_EQ(Consent().GatheringFailures(), 2);
}

TEST_F(ConsentTest, ADebugGeographyOverridesTheRegion) {
    Start();
    ConsentRequestParameters parameters;
    // Each half sets the debug geography against the region: EEA over the default region gives
    // Required, then NotEea over an EEA region gives NotRequired.
    parameters.consentDebugSettings.debugGeography = DebugGeography::Eea;
    Update(parameters);
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
    parameters.consentDebugSettings.debugGeography = DebugGeography::NotEea;
    Consent().SetRegion(ConsentRegion::Eea);
    Update(parameters);
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::NotRequired);
}

TEST_F(ConsentTest, ADamagedStoreIsMovedAsideAndConsentStartsUnknown) {
    // `text` is written as the stored file, and `why` is the reason expected in brackets in the
    // error line.
    struct Case {
        const char* text;
        const char* why;
    };
    // The first text is valid JSON with an unknown status and the other fields absent. The second
    // fails in the parser: its number begins at column 43, the column reported.
    const Case cases[] = {
        {R"({"consentStatus": "Maybe"})",
         "it does not hold a consent status, privacy options, an answered flag and a region"},
        {R"({"consentStatus": "Obtained", "answered": 1e99999})",
         "broken JSON at line 1, column 43: number overflow parsing '1e99999'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Removes the file moved aside by the previous case, so the expected name ends in "-1"
        // both times.
        std::filesystem::remove_all(Data());
        std::filesystem::create_directories(Data());
        const std::filesystem::path file = Data() / ConsentService::kFileName;
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before Start reads it.
        std::ofstream(file) << c.text;
        Log::ClearCapture();
        Start();
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
        const std::filesystem::path aside = file.string() + ".damaged-1";
        EXPECT_EQ(ErrorLines(), std::vector<std::string>{"Consent: " + file.string() + " is damaged (" +
                                                         c.why + "); moved it to " + aside.string() +
                                                         " and consent starts unknown"});
        ASSERT_TRUE(std::filesystem::exists(aside));
        std::ifstream in(aside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text);
        // Shows that storing works again after the move: the status below is read before the new
        // run makes an update, so it comes from the file this one wrote.
        Update();
        Start();
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::NotRequired);
    }
}

// A folder or a FIFO where the consent file should be: nothing reads from it (a FIFO would block
// the game) or writes over it; consent lives in memory for the run.
TEST_F(ConsentTest, SomethingOtherThanAFileInItsPlaceIsLeftAlone) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        const std::filesystem::path file = Data() / ConsentService::kFileName;
        std::filesystem::remove_all(Data());
        std::filesystem::create_directories(Data());
        if (fifo)
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(file);
        Log::ClearCapture();
        Start();
        EXPECT_EQ(ErrorLines(),
                  std::vector<std::string>{"Consent: cannot use " + file.string() +
                                           " (something other than a file is in its place); "
                                           "consent starts unknown and is not stored in this run"});
        EXPECT_EQ(Update(), "none");
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::NotRequired);
        // Looks at the type of the entry without opening it, so the check itself cannot block on
        // the FIFO.
        EXPECT_EQ(std::filesystem::symlink_status(file).type(),
                  fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory);
        if (!fifo) {
            EXPECT_TRUE(std::filesystem::is_empty(file));
        }
        // The trailing dot matters: it matches names such as "consent.json.new-" or
        // "consent.json.damaged-1" but not the entry itself. Searching backwards from position 0
        // tests the start of the name only.
        for (const auto& entry : std::filesystem::directory_iterator(Data()))
            EXPECT_EQ(entry.path().filename().string().rfind("consent.json.", 0), std::string::npos)
                << entry.path() << " was left beside it";
        EXPECT_EQ(ErrorLines().size(), 1u) << "storing the update tried to write over it";
    }
}

// A full disk while the answer is stored: the file keeps the answer it held, nothing is left
// beside it, and one error line says so.
TEST_F(ConsentTest, AFullDiskKeepsTheStoredAnswer) {
    Start();
    Consent().SetRegion(ConsentRegion::Eea);
    Update();
    const std::filesystem::path file = Data() / ConsentService::kFileName;
    std::ifstream before(file);
    const std::string held(std::istreambuf_iterator<char>(before), {});
    // Makes sure the file really holds an answer, since the comparison at the end would also pass
    // for two empty texts.
    ASSERT_NE(held.find("\"Required\""), std::string::npos) << held;
    Log::ClearCapture();
    {
        // A file size limit of zero makes the write fail as a full disk would. The object lives
        // for this block only, so Reset is the one call made under it.
        test::FileSizeLimit full(0);
        ConsentInformation::Reset();
    }
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    // The name after ".new-" is not fixed, so the line is checked in two parts: its start up to
    // there, and the system's error with what follows it.
    EXPECT_EQ(
        errors[0].rfind(
            "Consent: the consent answer could not be stored (could not write " + file.string() + ".new-", 0),
        0u)
        << errors[0];
    EXPECT_NE(errors[0].find("File too large); " + file.string() + " keeps what it held"), std::string::npos)
        << errors[0];
    std::ifstream after(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), held);
    for (const auto& entry : std::filesystem::directory_iterator(Data()))
        EXPECT_EQ(entry.path().filename().string().rfind("consent.json.", 0), std::string::npos)
            << entry.path() << " was left beside it";
    // The reset did not reach the disk, so the new run finds the older Required.
    Start();
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
}

}  // namespace
}  // namespace rr
