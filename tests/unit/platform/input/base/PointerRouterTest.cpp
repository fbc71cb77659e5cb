// Pointer routing on a small scene at 1920×1080 (one pixel a canvas unit): what is hit in draw
// order across canvases and scenes, which element takes the events, the exact order of the
// EventTrigger events per pointer, a button's pressed look and click, and pointers held at once.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/SceneLoader.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/input/base/PointerRouter.hpp"

namespace rr {
namespace {

using Entries = std::vector<std::string>;

/// Writes what the scene's event lists tell it into one shared list, in order.
class EventRecorder : public Component {
public:
    // Shared by all instances, because the scene loader creates the component and the tests read
    // the list without holding it. It outlives each scene, so the fixture's constructor clears it.
    static inline Entries entries;
    void Note(const std::string& what) { entries.push_back(what); }
    // Registers Note under the name that the "method" entries in kScene use. A change to either
    // name has to be made in both places.
    static void Describe(TypeBuilder<EventRecorder>& t) { t.Op("Note", &EventRecorder::Note); }
};

// The canvas "ui" holds, in draw order:
//   play    a button 200×100 at the centre (pixels 860..1060 × 490..590), its label over all of it
//   pad     a pad 200×200 left of the centre (460..660 × 440..640) with all five events
//   pad2    the same right of the centre (1260..1460 × 440..640)
//   under   a button 200×100 low down (860..1060 × 790..890), and
//   cover   a bare image over the middle of it (910..1010 × 815..865)
// and the canvas "dialog", later in the scene, a full-screen shade over all of them, hidden.
constexpr const char* kScene = R"({"objects": [
  {"id": "log", "name": "Log", "components": [{"type": "EventRecorder"}]},
  {"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"id": "play", "name": "Play", "components": [
      {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "log", "component": "EventRecorder", "method": "Note", "arg": "play click"}]}
    ], "children": [
      {"id": "label", "name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Text"}]}
    ]},
    {"id": "pad", "name": "Pad", "components": [
      {"type": "RectTransform", "position": [-400, 0], "sizeDelta": [200, 200]}, {"type": "Image"},
      {"type": "EventTrigger", "triggers": [
        {"eventID": "PointerDown", "callback": [{"target": "log", "component": "EventRecorder", "method": "Note", "arg": "pad down"}]},
        {"eventID": "PointerUp", "callback": [{"target": "log", "component": "EventRecorder", "method": "Note", "arg": "pad up"}]},
        {"eventID": "PointerClick", "callback": [{"target": "log", "component": "EventRecorder", "method": "Note", "arg": "pad click"}]},
        {"eventID": "PointerEnter", "callback": [{"target": "log", "component": "EventRecorder", "method": "Note", "arg": "pad enter"}]},
        {"eventID": "PointerExit", "callback": [{"target": "log", "component": "EventRecorder", "method": "Note", "arg": "pad exit"}]}
      ]}
    ]},
    {"id": "pad2", "name": "Pad2", "components": [
      {"type": "RectTransform", "position": [400, 0], "sizeDelta": [200, 200]}, {"type": "Image"},
      {"type": "EventTrigger", "triggers": [
        {"eventID": "PointerDown", "callback": [{"target": "log", "component": "EventRecorder", "method": "Note", "arg": "pad2 down"}]},
        {"eventID": "PointerUp", "callback": [{"target": "log", "component": "EventRecorder", "method": "Note", "arg": "pad2 up"}]}
      ]}
    ]},
    {"id": "under", "name": "Under", "components": [
      {"type": "RectTransform", "position": [0, -300], "sizeDelta": [200, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "log", "component": "EventRecorder", "method": "Note", "arg": "under click"}]}
    ]},
    {"id": "cover", "name": "Cover", "components": [
      {"type": "RectTransform", "position": [0, -300], "sizeDelta": [100, 50]}, {"type": "Image"}
    ]}
  ]},
  {"id": "dialog", "name": "Dialog", "components": [{"type": "Canvas"}], "children": [
    {"id": "shade", "name": "Shade", "active": false, "components": [{"type": "Image"}, {"type": "RectTransform", "sizeDelta": [1920, 1080]}]}
  ]}
]})";

// The points are screen pixels with y growing downwards, while positions in kScene are offsets
// from the centre with y growing upwards. Under's position of -300 therefore lies at 540 + 300 =
// 840, and Pad's x of -400 at 960 - 400 = 560.
constexpr Vec2 kPlay{960, 540};
constexpr Vec2 kPad{560, 540};
constexpr Vec2 kPad2{1360, 540};
// x 870 is inside Under's 860..1060 and left of Cover's edge at 910; y 800 is inside Under's
// 790..890 and above Cover's 815.
constexpr Vec2 kUnderEdge{870, 800};  // on Under, beside Cover
// The centre of both Cover and Under, so draw order alone decides which is hit.
constexpr Vec2 kCover{960, 840};
constexpr Vec2 kNothing{960, 100};

class PointerRouterTest : public ::testing::Test {
public:
    // The order matters: EventRecorder has to be registered before the scene text that names it is
    // loaded, and the router is built once the scene is active. This runs anew for each test, so
    // the same name is registered repeatedly within one process.
    PointerRouterTest() {
        ComponentRegistry::Instance().Register<EventRecorder>("EventRecorder");
        EventRecorder::entries.clear();
        SceneLoadResult loaded = SceneLoader(".").LoadText(kScene, "pointer.json", "Pointer", -1);
        // ASSERT macros return from the function and so cannot be used in a constructor; an
        // exception stops the test here with the loader's message.
        if (!loaded) throw std::runtime_error(loaded.Error());
        m_engine.SetActiveScene(loaded.Take());
        router.emplace(m_engine);
    }

    GameObject& Object(std::string_view id) {
        GameObject* o = m_engine.ActiveScene()->FindById(id);
        // An object handed to DontDestroyOnLoad has left the active scene, so the persistent one
        // is searched as well. An unknown id throws, which names the id in the failure.
        if (!o) o = m_engine.PersistentScene().FindById(id);
        if (!o) throw std::runtime_error("no object " + std::string(id));
        return *o;
    }
    Button& ButtonOf(std::string_view id) { return *Object(id).GetComponent<Button>(); }
    // A miss becomes the text "nothing", so a case can state it like a name and EXPECT_STREQ
    // compares both alike.
    const char* HitId(Vec2 at) {
        GameObject* hit = router->HitTest(at);
        return hit ? hit->Name().c_str() : "nothing";
    }
    // A copy of everything noted since the test began. Nothing clears the list between steps, so a
    // later expectation must include the earlier entries too.
    static Entries Events() { return EventRecorder::entries; }

    // Declared before the router so that it is destroyed after it: a router that goes away still
    // lets go of buttons, and those live in this engine's scenes.
    Engine m_engine;
    // Optional because it is built after the scene is in place, and so that a test can end it
    // early with reset().
    std::optional<PointerRouter> router;
};

// --- what is hit -------------------------------------------------------------------------------

struct HitCase {
    const char* name;
    // Changes the scene before the hit test; null leaves it as built. A plain function pointer
    // takes lambdas without captures, hence the fixture as argument.
    void (*arrange)(PointerRouterTest&);
    Vec2 at;
    const char* hit;      ///< the object's name, or "nothing"
    // Differs from hit when the topmost object does not take events itself: a touch on Label goes
    // to its parent Play.
    const char* element;  ///< the object that takes the events, or "nothing"
};
// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const HitCase& c, std::ostream* out) {
    *out << c.name;
}

class PointerHitTest : public PointerRouterTest, public ::testing::WithParamInterface<HitCase> {};

// Checks two answers for one point: which object is topmost, and which one then takes the events.
// An object that covers without taking events gives a name for the first and "nothing" for the
// second.
TEST_P(PointerHitTest, TopmostTargetAndItsElement) {
    const HitCase& c = GetParam();
    if (c.arrange) c.arrange(*this);
    EXPECT_STREQ(HitId(c.at), c.hit);
    GameObject* element = router->ElementAt(c.at);
    EXPECT_STREQ(element ? element->Name().c_str() : "nothing", c.element);
}

// Events pass from the hit object to its parents, not to what is drawn beneath it. Label is Play's
// child, so Play takes its touch; Cover is Under's sibling, so at kCover the hit is Cover and no
// element takes it.
INSTANTIATE_TEST_SUITE_P(
    DrawOrder, PointerHitTest,
    ::testing::Values(
        HitCase{"ALabelPassesItsTouchToItsButton", nullptr, kPlay, "Label", "Play"},
        HitCase{"ATriggerTakesItsOwn", nullptr, kPad, "Pad", "Pad"},
        HitCase{"EmptyScreen", nullptr, kNothing, "nothing", "nothing"},
        HitCase{"ALaterSiblingCovers", nullptr, kCover, "Cover", "nothing"},
        HitCase{"BesideTheCover", nullptr, kUnderEdge, "Under", "Under"},
        HitCase{"AHiddenCoverCoversNothing", [](PointerRouterTest& f) { f.Object("cover").SetActive(false); },
                kCover, "Under", "Under"},
        HitCase{"ADisabledImageIsNoTarget",
                [](PointerRouterTest& f) { f.Object("cover").GetComponent<Image>()->SetEnabled(false); },
                kCover, "Under", "Under"},
        HitCase{"ANonInteractableButtonStillCovers",
                [](PointerRouterTest& f) {
                    // With the label showing, the hit would be "Label"; hiding it makes the
                    // button's own image the topmost target.
                    f.Object("label").SetActive(false);
                    // Unlike a disabled Button component in the next case, a button that is not
                    // interactable still counts as the element.
                    f.ButtonOf("play").interactable = false;
                },
                kPlay, "Play", "Play"},
        HitCase{"ADisabledButtonTakesNothingAndStillCovers",
                [](PointerRouterTest& f) { f.ButtonOf("play").SetEnabled(false); }, kPlay, "Label",
                "nothing"},
        HitCase{"ALaterCanvasIsOnTop", [](PointerRouterTest& f) { f.Object("shade").SetActive(true); }, kPlay,
                "Shade", "nothing"},
        HitCase{"ACanvasThatIsOffStopsNothing",
                [](PointerRouterTest& f) {
                    // The shade has to be showing, or the case would pass without the canvas
                    // making any difference.
                    f.Object("shade").SetActive(true);
                    f.Object("dialog").GetComponent<Canvas>()->SetEnabled(false);
                },
                kPlay, "Label", "Play"},
        HitCase{"ThePersistentSceneIsOverTheActiveOne",
                [](PointerRouterTest& f) {
                    // The earlier canvas, kept across loads, is drawn over the later dialog.
                    f.Object("shade").SetActive(true);
                    GameObject& ui = f.Object("ui");
                    // Moves the canvas to the persistent scene. Without this the shade would be
                    // hit, as in ALaterCanvasIsOnTop.
                    Engine::Current().DontDestroyOnLoad(ui);
                },
                kPlay, "Label", "Play"}),
    [](const ::testing::TestParamInfo<HitCase>& run) { return std::string(run.param.name); });

// --- events --------------------------------------------------------------------------------

TEST_F(PointerRouterTest, TriggerEventsOfOnePointerInOrder) {
    // A press with no move before it still sends the enter first, so a trigger gets its enter
    // ahead of its down.
    router->Down(0, kPad);
    router->Move(0, {600, 560});  // still on the pad: nothing new
    // Leaving while held sends the exit but keeps the press, so coming back and releasing over the
    // pad still clicks.
    router->Move(0, kNothing);
    router->Move(0, kPad);
    router->Up(0, kPad);
    // The parentheses keep the preprocessor from splitting the braced list at its commas; a list
    // of one entry needs none.
    EXPECT_EQ(Events(),
              (Entries{"pad enter", "pad down", "pad exit", "pad enter", "pad up", "pad click", "pad exit"}));
    EXPECT_FALSE(router->IsDown(0));
}

TEST_F(PointerRouterTest, ReleasedElsewhereTheTriggerGetsItsUpButNoClick) {
    router->Down(0, kPad);
    // The up goes to the element that was pressed, not to the one under the pointer, so pad2 notes
    // nothing although it listens for PointerUp.
    router->Up(0, kPad2);
    EXPECT_EQ(Events(), (Entries{"pad enter", "pad down", "pad up", "pad exit"}));
}

TEST_F(PointerRouterTest, PointersHeldAtOnceEachKeepTheirOwnElement) {
    router->Down(0, kPad);
    // Pad2 lists no PointerEnter trigger, so its down is noted without an enter before it.
    router->Down(1, kPad2);
    EXPECT_TRUE(router->IsDown(0));
    EXPECT_TRUE(router->IsDown(1));
    // Enter and exit are counted per pointer: the pad gets a second enter while pointer 0 is still
    // on it, and later one exit for each of them.
    router->Move(1, kPad);  // the second finger slides onto the first one's pad
    router->Up(1, kPad);
    router->Up(0, kPad);
    EXPECT_EQ(Events(), (Entries{"pad enter", "pad down", "pad2 down",
                                 "pad enter",            // finger 1 reaches the pad
                                 "pad2 up", "pad exit",  // finger 1 lifts: its up goes to pad2, no click
                                 "pad up", "pad click", "pad exit"}));
}

TEST_F(PointerRouterTest, AHoveringPointerEntersAndExitsButPressesNothing) {
    // A move alone makes the pointer known and sends the enter. With no down there is no pressed
    // element, so the later up over Play neither clicks nor presses.
    router->Move(7, kPad);
    router->Move(7, kPlay);
    router->Up(7, kPlay);
    router->Up(8, kPad);  // never seen: nothing
    EXPECT_EQ(Events(), (Entries{"pad enter", "pad exit"}));
    EXPECT_FALSE(ButtonOf("play").IsPressed());
}

TEST_F(PointerRouterTest, ASecondDownOfTheSamePointerEndsTheFirstPressWithoutAClick) {
    router->Down(0, kPad);
    // The first press ends with up and exit but no click, though the pointer is still over the
    // pad. The second then starts afresh with its own enter, and its release clicks as usual.
    router->Down(0, kPad);
    router->Up(0, kPad);
    EXPECT_EQ(Events(), (Entries{"pad enter", "pad down", "pad up", "pad exit", "pad enter", "pad down",
                                 "pad up", "pad click", "pad exit"}));
}

TEST_F(PointerRouterTest, CancelLetsEveryPointerGoWithoutClicks) {
    router->Down(0, kPad);
    router->Down(1, kPlay);
    // Both pointers are still over what they pressed, where an ordinary Up would click; cancelling
    // sends the pad its up and exit and no click to either.
    router->CancelAll();
    EXPECT_EQ(Events(), (Entries{"pad enter", "pad down", "pad up", "pad exit"}));
    EXPECT_FALSE(router->IsDown(0));
    EXPECT_FALSE(ButtonOf("play").IsPressed());
}

TEST_F(PointerRouterTest, AButtonShowsPressedWhileItsPointerIsOverItAndClicksOnReleaseOverIt) {
    Button& play = ButtonOf("play");
    router->Down(0, kPlay);
    EXPECT_TRUE(play.IsPressed());
    // The pressed look follows whether the pointer is over the button, while the press itself
    // lasts until the release. That is why the look returns at (1000, 500), another point inside
    // Play's 860..1060 × 490..590.
    router->Move(0, kNothing);
    EXPECT_FALSE(play.IsPressed());
    router->Move(0, {1000, 500});
    EXPECT_TRUE(play.IsPressed());
    // Another finger lifting over it changes nothing: it did not press it.
    router->Down(1, kNothing);
    router->Up(1, kPlay);
    EXPECT_TRUE(play.IsPressed());
    EXPECT_EQ(Events(), Entries{});
    router->Up(0, {1000, 500});
    EXPECT_FALSE(play.IsPressed());
    EXPECT_EQ(Events(), Entries{"play click"});
    // Released outside: no click.
    router->Down(0, kPlay);
    router->Up(0, kNothing);
    // Still a single entry: the list was not cleared, so a click from the second release would
    // show up as another "play click".
    EXPECT_EQ(Events(), Entries{"play click"});
}

TEST_F(PointerRouterTest, ANonInteractableButtonNeitherPressesNorClicksAndWhatIsUnderGetsNothing) {
    Button& play = ButtonOf("play");
    play.interactable = false;
    router->Down(0, kPlay);
    EXPECT_FALSE(play.IsPressed());
    router->Up(0, kPlay);
    // Made interactable while held, it shows pressed at the next move and clicks on release.
    router->Down(0, kPlay);
    play.interactable = true;
    // The router looks at interactable again when the pointer moves. The button was already the
    // pressed element while it could not be used, which is why it can still click on release.
    router->Move(0, kPlay);
    EXPECT_TRUE(play.IsPressed());
    router->Up(0, kPlay);
    EXPECT_EQ(Events(), Entries{"play click"});
}

TEST_F(PointerRouterTest, HiddenWhileHeldAButtonLetsGoAndIsNotClicked) {
    Button& play = ButtonOf("play");
    router->Down(0, kPlay);
    // The look is cleared by hiding the object itself, before the router hears of anything.
    Object("play").SetActive(false);
    EXPECT_FALSE(play.IsPressed());
    router->Up(0, kPlay);
    // Showing it again must not bring the pressed look back, since the pointer has been released
    // meanwhile.
    Object("play").SetActive(true);
    EXPECT_FALSE(play.IsPressed());
    EXPECT_EQ(Events(), Entries{});
}

TEST_F(PointerRouterTest, ARouterThatGoesAwayLetsGoOfItsButtons) {
    router->Down(0, kPlay);
    ASSERT_TRUE(ButtonOf("play").IsPressed());
    // The button belongs to the engine's scene and outlives the router, so without a release on
    // destruction it would stay pressed for good.
    router.reset();
    EXPECT_FALSE(ButtonOf("play").IsPressed());
    EXPECT_EQ(Events(), Entries{});
}

TEST_F(PointerRouterTest, TheScreenSizeMovesTheElements) {
    // At 1280×720 (two thirds of a pixel a unit) the pad is at 306.7..440 × 293.3..426.7.
    router->SetScreenSize({1280, 720});
    // This point is on the pad only at the new size: the old left edge, 460, becomes 460 × 2/3 =
    // 306.7. The pad's old centre at (560, 540) now lies beyond its right edge at 440.
    EXPECT_STREQ(HitId({310, 300}), "Pad");
    EXPECT_STREQ(HitId(kPad), "nothing");
}

TEST(ButtonPressedTest, ScenesAndScriptsCannotSetIt) {
    // Goes through the registered field instead of the Button's own methods, so it tests what a
    // reader or writer by field name gets.
    const FieldInfo* pressed = ComponentRegistry::Instance().Find("Button")->FindField("pressed");
    ASSERT_NE(pressed, nullptr);
    Button button;
    button.SetPressed(true);
    const FieldValue read = pressed->get(button);
    ASSERT_NE(read.As<bool>(), nullptr);
    EXPECT_TRUE(*read.As<bool>());
    // A value in the result means the write was refused, with the reason as its message. The
    // button was set to true and false is written, so an accepted write would show in the last
    // check.
    const ReadResult written = pressed->set(button, Json(false), ReadContext{});
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->message, "pressed is the component's own state and cannot be set");
    EXPECT_TRUE(button.IsPressed());
}

}  // namespace
}  // namespace rr
