// The alert dialog on its fixture scene (a 1920×1080 canvas): its four kinds, the panel's click
// to close, the sizing of the message box with the real font, the auto-hide in game time, the
// Yes/No callbacks and the one shared instance.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/Time.hpp"
#include "platform/text/FontLibrary.hpp"
#include "platform/text/TextLayout.hpp"
#include "ui/AlertMessage.hpp"

namespace rr {
namespace {

// Long enough to wrap to at least three lines in the fixture's canvas, which the sizing tests
// depend on.
constexpr const char* kLongMessage =
    "Your licence test starts at the next junction. Keep to the speed limit, stop at every red light "
    "and give way to people on the crossings. Use the indicators before every turn: the examiner is "
    "watching, and each mistake costs you one of your five lives.";

class AlertMessageTest : public ::testing::Test {
protected:
    // Every test gets a new engine with the alert scene loaded. Setup failures are thrown because
    // the fatal gtest assertions cannot be used in a constructor; gtest reports the exception as a
    // failure of the test.
    AlertMessageTest() {
        Log::SetConsole(false);
        Log::ClearCapture();
        EngineSettings settings;
        settings.contentDir = ROADRULES_SOURCE_DIR "/tests/fixtures/ui";
        m_engine.emplace(settings);
        Status ready = m_engine->ReadBuildList();
        if (ready) ready = m_engine->LoadSceneNow("Alert");
        if (!ready) throw std::runtime_error("alert fixture: " + ready.Error());
    }

    Engine& TheEngine() { return *m_engine; }
    // Looks the object up in the active scene on each call, so the helpers built on it still work
    // after another scene is loaded. An unknown id throws with its name instead of handing out a
    // null reference.
    GameObject& Object(std::string_view id) {
        GameObject* o = m_engine->ActiveScene()->FindById(id);
        if (!o) throw std::runtime_error("no object " + std::string(id));
        return *o;
    }
    AlertMessage& Alert() { return *Object("alertCanvas").GetComponent<AlertMessage>(); }
    bool Up() { return Object("alertPanel").ActiveSelf(); }
    Vec2 BoxSize() { return Object("dialogueBox").GetComponent<RectTransform>()->sizeDelta; }
    /// What a tap on the panel does: every event trigger on it gets the click.
    void ClickPanel() {
        // With no EventTrigger on the panel nothing is sent, which is how a click on an OK or
        // Yes/No alert comes to nothing.
        for (const auto& c : Object("alertPanel").Components())
            if (auto* trigger = dynamic_cast<EventTrigger*>(c.get())) trigger->Send("PointerClick");
    }
    void RunSeconds(double seconds) { m_engine->RunFor(seconds); }

private:
    std::optional<Engine> m_engine;
};

enum class Kind { Plain, Ok, YesNo, AutoHide };

void Show(AlertMessage& alert, Kind kind, const std::string& title, const std::string& message) {
    switch (kind) {
        case Kind::Plain:
            alert.ShowAlert(title, message);
            break;
        case Kind::Ok:
            alert.ShowOkAlert(title, message);
            break;
        case Kind::YesNo:
            alert.ShowYesNoAlert(title, message, {}, {});
            break;
        case Kind::AutoHide:
            // Five seconds is far more than the single frame the test runs, so only the click can
            // close this one.
            alert.ShowAutoHideAlert(5.0f, title, message);
            break;
    }
}

TEST_F(AlertMessageTest, EachKindShowsItsButtonsAndOnlyThePlainOnesCloseOnAClick) {
    const struct {
        Kind kind;
        bool yes, no, ok;
        bool clickCloses;
        bool called;
    } kinds[] = {
        {Kind::Plain, false, false, false, true, true},
        {Kind::Ok, false, false, true, false, true},
        {Kind::YesNo, true, true, false, false, true},
        {Kind::AutoHide, false, false, false, true, false},
    };
    // The order of the kinds takes the click-to-close away after Plain and needs it back for
    // AutoHide, following two alerts without it.
    for (const auto& k : kinds) {
        // Each kind follows the one before it, as a new alert replaces the one that is up.
        Show(Alert(), k.kind, "Garage", "Saved.");
        TheEngine().RunFrame();  // the close entries must survive the end of the frame
        SCOPED_TRACE(static_cast<int>(k.kind));
        EXPECT_TRUE(Up());
        EXPECT_EQ(Object("yes").ActiveSelf(), k.yes);
        EXPECT_EQ(Object("no").ActiveSelf(), k.no);
        EXPECT_EQ(Object("ok").ActiveSelf(), k.ok);
        // ShowAlertCalled stays false for the auto-hide kind although its panel is up, so it does
        // not tell whether a dialog is showing.
        EXPECT_EQ(Alert().ShowAlertCalled(), k.called);
        EXPECT_EQ(Object("message").GetComponent<Text>()->text, "Saved.");
        EXPECT_EQ(Object("title").GetComponent<Text>()->text, "Garage");
        ClickPanel();
        EXPECT_EQ(Up(), !k.clickCloses);
        // For the kinds the click has already closed, this also checks that hiding twice does no
        // harm.
        Alert().HideAlert();
        EXPECT_FALSE(Up());
        EXPECT_FALSE(Alert().ShowAlertCalled());
    }
}

// Removal is put off to the end of the frame, so the old trigger is still on the panel when the
// second alert arrives. A close entry added to that trigger would vanish with it, and the click
// would find nothing.
TEST_F(AlertMessageTest, ACloseEntryAddedInTheFrameTheOldTriggerWasDroppedStillWorks) {
    Alert().ShowOkAlert("", "Saved.");  // drops the panel's trigger at the end of this frame
    Alert().ShowAlert("", "Saved.");    // so this needs a trigger of its own
    TheEngine().RunFrame();
    ClickPanel();
    EXPECT_FALSE(Up());
}

TEST_F(AlertMessageTest, AnEmptyTitleHidesTheTitleBox) {
    Alert().ShowAlert("Exit", "quit?");
    EXPECT_TRUE(Object("titleBox").ActiveSelf());
    Alert().ShowAlert("", "quit?");
    EXPECT_FALSE(Object("titleBox").ActiveSelf());
    // The message stays on one line, so the box is as wide as the text and 38 high, the height of
    // one line in this font.
    EXPECT_EQ(BoxSize(), (Vec2{Object("message").GetComponent<TextField>()->PreferredWidth(), 38}))
        << "the message box is sized as usual";
    // A title brings back the box that the empty one hid.
    Alert().ShowAutoHideAlert(1.0f, "Notice", "quit?");
    EXPECT_TRUE(Object("titleBox").ActiveSelf());
}

TEST_F(AlertMessageTest, TheMessageBoxFitsTheMessageUpToTheCanvasLessItsPaddings) {
    const Font* font = FontLibrary::Instance().Get("DejaVuSans", 32);
    ASSERT_NE(font, nullptr);
    // A message as it wraps in the canvas less the paddings: 1920 − 2×250 by 1080 − 2×50.
    auto wrapped = [font](const std::string& message, float width = 1420) {
        TextLayout layout;
        layout.Update(font, message, {width, 980, true, OverflowMode::Overflow});
        return Vec2{layout.PreferredWidth(), layout.PreferredHeight()};
    };
    const Vec2 longSize = wrapped(kLongMessage);
    // These three checks guard the cases below: the long message must really wrap to three lines
    // or more, and the huge one must really be taller than 980.
    ASSERT_GE(longSize.y, 3 * 38.0f);
    ASSERT_LT(longSize.x, 1420.0f) << "the box is the wrapped text's width, not the limit";
    const std::string wideWord(120, 'W');
    std::string huge;
    for (int i = 0; i < 12; ++i) huge += std::string(kLongMessage) + " ";
    ASSERT_GT(wrapped(huge).y, 980.0f);

    const struct {
        const char* what;
        std::string message;
        Vec2 messageBox;  // the message field's own rectangle before the alert
        Vec2 expected;
    } cases[] = {
        {"one line", "Saved.", {1420, 980}, {109, 38}},
        {"one line that wraps in a narrow field", "Your progress is saved.", {200, 980}, {376, 38}},
        {"several lines", kLongMessage, {1420, 980}, longSize},
        {"several lines from a narrow field", kLongMessage, {300, 100}, longSize},
        {"more than the canvas holds", huge, {1420, 980}, {wrapped(huge).x, 980}},
        {"a word wider than the canvas", wideWord, {1420, 980}, wrapped(wideWord)},
        {"nothing", "", {1420, 980}, {0, 0}},
    };
    for (const auto& c : cases) {
        Object("message").GetComponent<RectTransform>()->sizeDelta = c.messageBox;
        Alert().ShowAlert("", c.message);
        EXPECT_FLOAT_EQ(BoxSize().x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(BoxSize().y, c.expected.y) << c.what;
        EXPECT_LE(BoxSize().x, 1420.0f) << c.what;
        EXPECT_LE(BoxSize().y, 980.0f) << c.what;
        // Ends the frame so that a temporary object used for measuring is gone before the next
        // case.
        TheEngine().RunFrame();
    }

    // The canvas is the one on the screen: wider and shorter at 21:9, narrower and taller at 4:3.
    // Its RectTransform's own size does not count, as the layout ignores it.
    Object("alertCanvas").GetComponent<RectTransform>()->sizeDelta = {1000, 600};
    // For 2560×1080 the ratios to 1920×1080 are 1.3333 and 1, and their geometric mean is 1.1547.
    // Dividing the screen by it gives 2217.025 by 935.307. At 1024×768 the mean is 0.6158, which
    // gives 1662.769 by 1247.077.
    const struct {
        ScreenSize screen;
        Vec2 canvas;  // 1920×1080 scaled by the geometric mean of the ratios, worked out by hand
    } screens[] = {{{2560, 1080}, {2217.025f, 935.307f}}, {{1024, 768}, {1662.769f, 1247.077f}}};
    for (const auto& s : screens) {
        TheEngine().SetScreenSize(s.screen);
        Alert().ShowAlert("", huge);
        // The paddings still take 500 and 100 off, so at 21:9 the text wraps at 1717.025 and the
        // height stops at 835.307. The hand-rounded sizes need the small tolerance.
        EXPECT_NEAR(BoxSize().x, wrapped(huge, s.canvas.x - 500).x, 0.01f) << s.screen.width;
        EXPECT_NEAR(BoxSize().y, s.canvas.y - 100, 0.01f) << s.screen.width;
        TheEngine().RunFrame();
    }
    TheEngine().SetScreenSize({});

    // The margins are the dialog's settings: a narrower canvas (a rectangle on the canvas, which
    // keeps its own size on every screen), wider paddings.
    GameObject& panel = Object("alertPanel");
    panel.GetComponent<RectTransform>()->sizeDelta = {1000, 600};
    Alert().canvasRect = panel.GetComponent<RectTransform>();
    // 1000 less twice 300 and 600 less twice 100 both leave 400, the limit expected for width and
    // height.
    Alert().paddingForCanvasHorizontal = 300;
    Alert().paddingForCanvasVertical = 100;
    Alert().ShowAlert("", huge);
    EXPECT_EQ(BoxSize(), (Vec2{wrapped(huge, 400).x, 400}));
    // The text nearly fills the width, which shows that the limit of 400 is what shaped it.
    EXPECT_GT(BoxSize().x, 390.0f);
}

TEST_F(AlertMessageTest, AWrappedMessageIsMeasuredOnATemporaryObjectGoneAtTheEndOfTheFrame) {
    // Counts the root objects with the temporary's name; each comparison adds 0 or 1.
    auto temporaries = [&] {
        int n = 0;
        for (const auto& root : TheEngine().ActiveScene()->Roots()) n += root->Name() == "TempTextObject";
        return n;
    };
    Alert().ShowAlert("", "Saved.");
    EXPECT_EQ(temporaries(), 0) << "a one-line message needs none";
    // The wrapped text is measured on a separate object, which exists until the frame ends.
    Alert().ShowAlert("", kLongMessage);
    EXPECT_EQ(temporaries(), 1);
    TheEngine().RunFrame();
    EXPECT_EQ(temporaries(), 0);
    // Measuring must leave the visible field wrapping and overflowing as before, or the long
    // message would not fill the box sized for it.
    EXPECT_TRUE(Object("message").GetComponent<TextField>()->wordWrapping);
    EXPECT_EQ(Object("message").GetComponent<TextField>()->overflowMode, OverflowMode::Overflow);
}

TEST_F(AlertMessageTest, AutoHideCountsGameTimeFrameByFrame) {
    Alert().ShowAutoHideAlert(0.0f, "", "Saved.");
    EXPECT_FALSE(Up()) << "a time of 0 shows and hides within the call";

    Alert().ShowAutoHideAlert(2.0f, "", "Saved.");
    EXPECT_TRUE(Up());
    // Stopping at 1.9 s and then at 2.1 s keeps both checks clear of the 2 s limit, so the length
    // of a frame cannot tip them.
    RunSeconds(1.9);
    EXPECT_TRUE(Up());
    RunSeconds(0.2);
    EXPECT_FALSE(Up());

    // A second call restarts the count.
    Alert().ShowAutoHideAlert(2.0f, "", "Saved.");
    RunSeconds(1.5);
    Alert().ShowAutoHideAlert(2.0f, "", "Saved again.");
    // Three seconds have now passed since the first call but only 1.5 since the second. A count
    // left over from the first would have closed the dialog; the further 0.6 s brings the second
    // to 2.1.
    RunSeconds(1.5);
    EXPECT_TRUE(Up());
    RunSeconds(0.6);
    EXPECT_FALSE(Up());
}

TEST_F(AlertMessageTest, AutoHideWaitsWhileGameTimeIsStoppedUntilClicked) {
    // With a time scale of 0 frames still run but game time stands still, so ten seconds add
    // nothing to the count.
    Time::SetTimeScale(0.0f);
    Alert().ShowAutoHideAlert(2.0f, "", "Paused.");
    RunSeconds(10.0);
    EXPECT_TRUE(Up());
    ClickPanel();
    EXPECT_FALSE(Up());

    Alert().ShowAutoHideAlert(2.0f, "", "Paused.");
    RunSeconds(10.0);
    Alert().ShowAlert("", "Replaced.");
    // Game time runs again for 3 s, longer than the 2 s of the replaced auto-hide, so a count
    // still waiting would show itself by closing the new alert.
    Time::SetTimeScale(1.0f);
    RunSeconds(3.0);
    EXPECT_TRUE(Up()) << "a replacing alert is not closed by the auto-hide";
}

TEST_F(AlertMessageTest, AnOkAlertDuringAnAutoHideOutlivesItsTime) {
    Alert().ShowAutoHideAlert(1.0f, "", "Saved.");
    RunSeconds(0.5);
    Alert().ShowOkAlert("", "Read this first.");
    // 2.5 s after the auto-hide began, well past its one second, the OK alert must still be up.
    RunSeconds(2.0);
    EXPECT_TRUE(Up());
    ClickPanel();
    EXPECT_TRUE(Up()) << "an OK alert ignores clicks on its panel";
    Object("ok").GetComponent<Button>()->Click();
    EXPECT_FALSE(Up());
}

TEST_F(AlertMessageTest, YesAndNoRunTheirCallbacksThenClose) {
    AlertMessage& alert = Alert();
    GameObject& asker = TheEngine().ActiveScene()->CreateObject("Asker");
    // An empty component whose only job is to own the callbacks, so that destroying its object can
    // end their life further down.
    struct Asker : Component {};
    Component& owner = asker.AddComponent<Asker>();
    int yes = 0;
    int no = 0;

    alert.ShowYesNoAlert("Exit", "quit?", Callback::Bind(owner, [&] { ++yes; }),
                         Callback::Bind(owner, [&] { ++no; }));
    Object("yes").GetComponent<Button>()->Click();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_FALSE(Up());

    alert.ShowYesNoAlert("Exit", "quit?", Callback::Bind(owner, [&] { ++yes; }), {});
    // The empty No replaces the one stored by the first alert; had the old callback been kept, the
    // count would now be 1.
    Object("no").GetComponent<Button>()->Click();
    EXPECT_EQ(no, 0) << "an absent No only hides";
    EXPECT_FALSE(Up());
    // The dialog is already hidden here, yet calling the handler directly still runs the stored
    // Yes and takes the count from 1 to 2.
    alert.OnClick_YesButton();
    EXPECT_EQ(yes, 2) << "callbacks stay stored until the next Yes/No alert";

    alert.ShowYesNoAlert("Exit", "quit?", Callback::Bind(owner, [&] { ++yes; }), {});
    TheEngine().Destroy(asker);
    // The owner is gone after this frame. The click then skips the callback but still has to close
    // the dialog.
    TheEngine().RunFrame();
    Object("yes").GetComponent<Button>()->Click();
    EXPECT_EQ(yes, 2) << "a callback into a destroyed component does not run";
    EXPECT_FALSE(Up());
}

TEST_F(AlertMessageTest, DisablingRemovesTheClickToCloseAndEnablingAddsItBack) {
    Alert().SetEnabled(false);
    // The trigger is removed at the end of the frame, so it could still be found without this
    // step.
    TheEngine().RunFrame();
    EXPECT_EQ(Object("alertPanel").GetComponent<EventTrigger>(), nullptr);
    Alert().SetEnabled(true);
    Alert().ShowAlert("", "Saved.");
    TheEngine().RunFrame();
    ClickPanel();
    EXPECT_FALSE(Up());
}

TEST_F(AlertMessageTest, ASecondDialogDestroysItsOwnObjectAndTheFirstStaysShared) {
    std::string error;
    const Status twoAlerts = TheEngine().LoadSceneNow("TwoAlerts");
    ASSERT_TRUE(twoAlerts) << twoAlerts.Error();
    AlertMessage* first = Object("alertCanvas").GetComponent<AlertMessage>();
    EXPECT_EQ(AlertMessage::instance.Get(), first);
    // A Ref turns false once its object is destroyed, where a plain pointer would be left dangling
    // and could not be tested.
    const Ref<GameObject> extra = &Object("extraAlert");
    TheEngine().RunFrame();
    EXPECT_FALSE(extra) << "the second dialog's object is gone";
    EXPECT_EQ(AlertMessage::instance.Get(), first);

    // Once the shared dialog is destroyed, the instance reads as absent and a new one may take over.
    TheEngine().Destroy(Object("alertCanvas"));
    // The frame completes the destroy, and the empty instance is what lets the dialog of the scene
    // loaded next become the shared one.
    TheEngine().RunFrame();
    EXPECT_FALSE(AlertMessage::instance);
    const Status alert = TheEngine().LoadSceneNow("Alert");
    ASSERT_TRUE(alert) << alert.Error();
    EXPECT_EQ(AlertMessage::instance.Get(), &Alert());
}

// Runs without the fixture because the dialog must have none of its parts connected: no panel,
// buttons or text fields.
TEST(AlertMessageErrorsTest, AnUnwiredDialogWritesErrorLinesAndCarriesOn) {
    Engine engine;
    auto scene = std::make_unique<Scene>("t", -1);
    GameObject& object = scene->CreateObject("Bare");
    engine.SetActiveScene(std::move(scene));
    // Cleared before the component is added, so errors written while it starts up count as well.
    Log::ClearCapture();
    AlertMessage& alert = object.AddComponent<AlertMessage>();
    alert.ShowAlert("Title", "Message");
    alert.ShowYesNoAlert("Title", "Message", {}, {});
    alert.ShowAutoHideAlert(1.0f, "Title", "Message");
    alert.OnClick_NoButton();
    // Two seconds take it past the one-second auto-hide, so the timed close also runs without a
    // panel.
    engine.RunFor(2.0);
    bool named = false;
    for (const LogLine& line : Log::Captured())
        named |= line.level == LogLevel::Error && line.text.find("alertPanel") != std::string::npos;
    // One error line naming alertPanel is enough; getting this far shows that none of the calls
    // above stopped the program.
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace rr
