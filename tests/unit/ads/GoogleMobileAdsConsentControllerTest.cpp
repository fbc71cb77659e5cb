// The consent controller against the simulated consent service: which answer reaches the caller's
// completion, when the form is shown, the Showform hook, and the privacy options form.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AdManagerFixture.hpp"
#include "ads/GoogleMobileAdsConsentController.hpp"
#include "platform/adsdk/MobileAds.hpp"

namespace rr::test {
namespace {

using testing::ElementsAre;

// The tests drive one controller and the simulated service behind it, and compare the logged lines
// with the answers the caller received.
class ConsentControllerTest : public AdManagerFixture {
protected:
    ConsentControllerTest() {
        LoadObjects(R"({"id": "consent", "name": "Consent",
                        "components": [{"type": "GoogleMobileAdsConsentController"}]})");
        // As the ad manager does first: the consent SDK answers on the main thread.
        MobileAds::SetRaiseAdEventsOnMainThread(true);
        Mark();
    }

    // The controller is looked up on each call, so the helper still works after Restart and a new
    // load. It must not be used once the object is gone, because the lookup is not checked for
    // null.
    GoogleMobileAdsConsentController& Controller() {
        return *GetEngine()
                    .ActiveScene()
                    ->FindById("consent")
                    ->GetComponent<GoogleMobileAdsConsentController>();
    }
    /// A completion that records what it got: "none" or the message.
    GoogleMobileAdsConsentController::ConsentCallback Recording() {
        // The callback is bound to a separate asking object and not to the controller, so it can
        // outlive the controller. Recording "none" keeps a call without an error apart from no
        // call at all.
        return GoogleMobileAdsConsentController::ConsentCallback::Bind(
            Asker(),
            [this](const std::optional<std::string>& error) { m_answers.push_back(error.value_or("none")); });
    }

    // The list belongs to the test and is kept across Restart, so it is cleared by hand between
    // phases.
    std::vector<std::string> m_answers;
};

TEST_F(ConsentControllerTest, WithoutACompletionNothingIsAsked) {
    Controller().GatherConsent({});
    Run(1.0);
    EXPECT_THAT(Lines(), ElementsAre("Gathering consent."));
    // The first line is logged before the missing completion is noticed, so the request count is
    // what proves that the service was not asked.
    EXPECT_EQ(Network().Consent().UpdateRequests(), 0);
}

TEST_F(ConsentControllerTest, ConsentNotRequiredCompletesWithNoError) {
    EXPECT_FALSE(Controller().CanRequestAds());  // unknown on a new device
    Controller().GatherConsent(Recording());
    Run(1.0);
    EXPECT_THAT(Lines(), ElementsAre("Gathering consent.", "Consent information updated."));
    EXPECT_THAT(m_answers, ElementsAre("none"));
    EXPECT_TRUE(Controller().CanRequestAds());
    EXPECT_FALSE(Network().Consent().FormOnScreen());
}

TEST_F(ConsentControllerTest, AnsweringTheFormRunsShowformAndNotTheCompletion) {
    int hookRuns = 0;
    // The hook is reached through the class and not through one controller. It is set before
    // consent is gathered so that it is in place when the form is answered.
    GoogleMobileAdsConsentController::Showform() = Callback::Bind(Asker(), [&hookRuns] { ++hookRuns; });
    Network().Consent().SetRegion(ConsentRegion::Eea);
    Controller().GatherConsent(Recording());
    // After 0.6 s the form is up but unanswered, and until it is answered ads may not be
    // requested.
    Run(0.6);
    ASSERT_TRUE(Network().Consent().FormOnScreen());
    EXPECT_FALSE(Controller().CanRequestAds());
    ASSERT_TRUE(Network().Consent().AcceptForm());
    Run(1.0);
    EXPECT_EQ(hookRuns, 1);
    // Once the form is answered only the hook runs. A caller that waits for its completion on this
    // path hears nothing.
    EXPECT_TRUE(m_answers.empty());
    EXPECT_TRUE(Controller().CanRequestAds());
}

TEST_F(ConsentControllerTest, UpdateAndFormErrorsReachTheCompletionWithTheirMessage) {
    Network().Consent().FailUpdates("The consent service could not be reached.");
    Controller().GatherConsent(Recording());
    Run(1.0);
    // The line about updated information is missing, because a failed update goes straight to the
    // completion.
    EXPECT_THAT(Lines(), ElementsAre("Gathering consent."));
    EXPECT_THAT(m_answers, ElementsAre("The consent service could not be reached."));

    // The restart gives the form error an engine of its own, so the constructor's set-up has to be
    // repeated here.
    Restart();
    LoadObjects(R"({"id": "consent", "name": "Consent",
                    "components": [{"type": "GoogleMobileAdsConsentController"}]})");
    MobileAds::SetRaiseAdEventsOnMainThread(true);
    // This region makes a form necessary. Where consent is not required no form appears, and its
    // failure would never be met.
    Network().Consent().SetRegion(ConsentRegion::Eea);
    Network().Consent().FailForm("The form could not be loaded.");
    m_answers.clear();
    Controller().GatherConsent(Recording());
    Run(1.0);
    EXPECT_THAT(m_answers, ElementsAre("The form could not be loaded."));
}

TEST_F(ConsentControllerTest, ThePrivacyOptionsFormReportsOnlyErrors) {
    Controller().ShowPrivacyOptionsForm({});
    EXPECT_THAT(Lines(), ElementsAre("Showing privacy options form."));

    // Consent not required: the form is not needed, which is no error.
    Controller().GatherConsent(Recording());
    Run(1.0);
    // This drops the "none" from gathering consent, so the empty list below speaks for the privacy
    // form alone.
    m_answers.clear();
    Controller().ShowPrivacyOptionsForm(Recording());
    Run(1.0);
    EXPECT_TRUE(m_answers.empty());
    EXPECT_FALSE(Network().Consent().FormOnScreen());

    // Consent required: the form it shows is the consent form, and only its failure is reported.
    Network().Consent().SetRegion(ConsentRegion::Eea);
    // With the form failing, consent stays unanswered, so a form is still due when the privacy
    // options are asked for.
    Network().Consent().FailForm("The form could not be loaded.");
    Controller().GatherConsent(Recording());
    Run(1.0);
    ASSERT_THAT(m_answers, ElementsAre("The form could not be loaded."));
    // A second message tells the error of the privacy form apart from the earlier one, which stays
    // in the list.
    Network().Consent().FailForm("The form could not be shown.");
    Controller().ShowPrivacyOptionsForm(Recording());
    Run(1.0);
    EXPECT_THAT(m_answers, ElementsAre("The form could not be loaded.", "The form could not be shown."));
}

TEST_F(ConsentControllerTest, AnAnswerAfterTheControllerIsGoneReachesNobody) {
    Controller().GatherConsent(Recording());
    // The controller goes after the request was sent but before any time has passed, so the answer
    // comes back to an object that no longer exists.
    GetEngine().Destroy(Controller().GetGameObject());
    Run(1.0);
    EXPECT_THAT(Lines(), ElementsAre("Gathering consent."));
    // The asking object is still there, so the silence comes from the missing controller and not
    // from the callback's own owner.
    EXPECT_TRUE(m_answers.empty());
}

}  // namespace
}  // namespace rr::test
