// The UI as drawn: texts stay in their rectangles at every screen size; buttons look pressed and
// disabled; the garage's slides move their elements over real time. That what shows at each pixel
// is what pointer routing hits there is checked where the two meet, in the window
// (app/window/CanvasHitTest.cpp).

#include "platform/render/CanvasDrawer.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "CanvasFixture.hpp"
#include "PictureFixture.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/SceneLoader.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr::test {
namespace {

// --- texts --------------------------------------------------------------------------------------

// On black: a wrapped paragraph (red), one big word (green), a truncated paragraph that would run
// far past its box (blue) and a word anchored to the bottom right corner (yellow).
constexpr const char* kTexts = R"({"objects": [
  {"id": "ui", "name": "UI", "components": [{"type": "Canvas"}, {"type": "Image", "color": [0, 0, 0]}], "children": [
    {"id": "wrapped", "name": "Wrapped", "components": [
      {"type": "RectTransform", "position": [-450, 250], "sizeDelta": [700, 300]},
      {"type": "Text", "fontSize": 34, "color": [1, 0, 0],
       "text": "Drive on the correct side of the road, signal before every turn and stop at every red light you meet."}]},
    {"id": "word", "name": "Word", "components": [
      {"type": "RectTransform", "position": [450, 250], "sizeDelta": [300, 160]},
      {"type": "Text", "text": "Go!", "fontSize": 110, "color": [0, 1, 0]}]},
    {"id": "truncated", "name": "Truncated", "components": [
      {"type": "RectTransform", "position": [-300, -200], "sizeDelta": [600, 100]},
      {"type": "Text", "fontSize": 40, "color": [0, 0, 1],
       "text": "This notice goes on for many more lines than its box can hold, so only the lines that fit are shown and the rest are dropped without a trace."},
      {"type": "TextField", "overflowMode": "Truncate"}]},
    {"id": "corner", "name": "Corner", "components": [
      {"type": "RectTransform", "anchor": [1, 0], "position": [-160, 60], "sizeDelta": [300, 100]},
      {"type": "Text", "text": "Corner", "fontSize": 56, "color": [1, 1, 0]}]}
  ]}
]})";

// Ties a text to a test for its colour. The texts are told apart by colour alone, so two of the
// same colour would count as ink outside each other's rectangles.
struct Ink {
    const char* id;
    bool (*matches)(const Rgba&);  // any ink of the text's colour on black, antialiased edges too
};
// A channel above 30 takes in most of the blended edge pixels, and the limit of 15 on the others
// keeps the colours apart: yellow has as much green as red, so it does not count as the red
// paragraph's ink.
const Ink kInks[] = {
    {"wrapped", [](const Rgba& c) { return c.r > 30 && c.g < 15 && c.b < 15; }},
    {"word", [](const Rgba& c) { return c.g > 30 && c.r < 15 && c.b < 15; }},
    {"truncated", [](const Rgba& c) { return c.b > 30 && c.r < 15 && c.g < 15; }},
    {"corner", [](const Rgba& c) { return c.r > 30 && c.g > 30 && c.b < 15; }},
};

class TextPlacementTest : public CanvasDrawerTest, public ::testing::WithParamInterface<ScreenSize> {};

// Searches the whole picture for each text's colour, not just the surroundings of its box, so ink
// that strays anywhere on the screen is found.
TEST_P(TextPlacementTest, EveryTextsInkLiesInsideItsRectangle) {
    const ScreenSize size = GetParam();
    Load(kTexts);
    SoftwareScreen screen(size);
    screen.Draw(m_engine);
    const Picture picture = screen.Pixels();
    for (const Ink& ink : kInks) {
        SCOPED_TRACE(ink.id);
        // Worked out for the size under test, because the rectangle moves and scales with the
        // screen. It is read without a check, so each listed id must have a rectangle.
        const ScreenRect rect = *ScreenRectOf(Object(ink.id), size);
        const Picture::Counts counts = picture.Count(rect, ink.matches);
        // Without this a text that was not drawn at all would pass, having no ink outside either.
        EXPECT_GT(counts.inside, 40) << "the text is not drawn";
        // Not one pixel may stray. For the truncated paragraph this means that the lines which do
        // not fit its 100 unit high box are left out.
        EXPECT_EQ(counts.outside, 0);
    }
}

// Covers two sizes of the same 16:9 shape, a narrower 4:3 screen and a wider 21:9 one, so both
// scale and aspect change.
INSTANTIATE_TEST_SUITE_P(Screens, TextPlacementTest,
                         ::testing::Values(ScreenSize{1920, 1080}, ScreenSize{1280, 720},
                                           ScreenSize{1024, 768}, ScreenSize{2520, 1080}),
                         [](const ::testing::TestParamInfo<ScreenSize>& run) {
                             // Gives names such as 1920x1080, which keep to the letters and digits
                             // GoogleTest accepts in a test name.
                             return std::to_string(run.param.width) + "x" + std::to_string(run.param.height);
                         });

// --- buttons ------------------------------------------------------------------------------------

// Three buttons of the white fixture sprite tinted (0.2, 0.6, 1) on black, each with a label.
constexpr const char* kButtons = R"({"objects": [
  {"id": "ui", "name": "UI", "components": [{"type": "Canvas"}, {"type": "Image", "color": [0, 0, 0]}], "children": [
    {"id": "normal", "name": "Normal", "components": [
      {"type": "RectTransform", "position": [-600, 0], "sizeDelta": [400, 200]},
      {"type": "Image", "sprite": "button", "color": [0.2, 0.6, 1]}, {"type": "Button"}]},
    {"id": "pressed", "name": "Pressed", "components": [
      {"type": "RectTransform", "position": [0, 0], "sizeDelta": [400, 200]},
      {"type": "Image", "sprite": "button", "color": [0.2, 0.6, 1]}, {"type": "Button"}]},
    {"id": "disabled", "name": "Disabled", "components": [
      {"type": "RectTransform", "position": [600, 0], "sizeDelta": [400, 200]},
      {"type": "Image", "sprite": "button", "color": [0.2, 0.6, 1]}, {"type": "Button", "interactable": false}]}
  ]}
]})";

TEST_F(CanvasDrawerTest, ButtonsLookPressedAndDisabled) {
    Load(kButtons);
    // Set straight on the component, with no pointer involved, so the drawing is tested apart from
    // input.
    Object("pressed").GetComponent<Button>()->SetPressed(true);
    SoftwareScreen screen({1920, 1080});
    screen.Draw(m_engine);
    const Picture picture = screen.Pixels();
    // White multiplied by the tint is the tint itself, so an untouched button shows about (51,
    // 153, 255).
    const Rgba normal = FromUnit(0.2f, 0.6f, 1.0f);
    const float pressed = render::CanvasDrawer::kPressedShade;
    // Over black, blending with an alpha only scales the colour, so shade and alpha join into one
    // factor. Over another background they would have to be applied one after the other.
    const float dim =
        render::CanvasDrawer::kDisabledShade * render::CanvasDrawer::kDisabledAlpha;  // over black
    const struct {
        const char* id;
        Rgba expected;
    } cases[] = {
        {"normal", normal},
        {"pressed", FromUnit(0.2f * pressed, 0.6f * pressed, pressed)},
        {"disabled", FromUnit(0.2f * dim, 0.6f * dim, dim)},
    };
    for (const auto& c : cases) {
        // At this size a canvas unit is a pixel and the canvas centre is (960, 540), so the first
        // button, 600 units to the left, is sampled at (360, 540).
        const ScreenRect r = *ScreenRectOf(Object(c.id), {1920, 1080});
        const Rgba drawn =
            picture.At(static_cast<int>(r.x + r.width * 0.5f), static_cast<int>(r.y + r.height * 0.5f));
        EXPECT_TRUE(drawn.Near(c.expected, 3)) << c.id << ": " << drawn << ", not " << c.expected;
    }
    // The look must come from reading the state: drawing may not reset the flag it shows.
    EXPECT_TRUE(Object("pressed").GetComponent<Button>()->IsPressed()) << "drawing let go of the press";
}

// --- the garage's slide -------------------------------------------------------------------------

// Two models on one stage, the red one in view, the green one gone (the garage at its start).
constexpr const char* kStage = R"({"objects": [
  {"id": "ui", "name": "UI", "components": [{"type": "Canvas"}, {"type": "Image", "color": [0, 0, 0]}], "children": [
    {"id": "red", "name": "Red", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image", "color": [1, 0, 0]},
      {"type": "Animator", "parameters": {"Gone": false, "Come": true}}]},
    {"id": "green", "name": "Green", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image", "color": [0, 1, 0]},
      {"type": "Animator", "parameters": {"Gone": true, "Come": false}}]}
  ]}
]})";

TEST_F(CanvasDrawerTest, TheGarageSlidesOneModelOutAndTheNextInOverRealTime) {
    Load(kStage);
    SoftwareScreen screen({1920, 1080});  // one pixel a canvas unit: the stage is 760..1160 x 440..640
    // Reads the screen afresh at each call and so follows the latest Draw. Row 540 runs through
    // the middle of the stage.
    const auto at = [&](int x) { return screen.Pixels().At(x, 540); };
    // This first draw has to come before the change: it shows both models in their places at once,
    // with no slide, and gives the later slide something to start from.
    screen.Draw(m_engine);
    EXPECT_TRUE(at(960).Near({255, 0, 0}, 0)) << "the model in view at rest";
    EXPECT_TRUE(at(1300).Near({0, 0, 0}, 0)) << "the gone model is drawn";

    // The next model: as MainScript sets the two animators.
    Object("red").GetComponent<Animator>()->SetBool("Gone", true);
    Object("red").GetComponent<Animator>()->SetBool("Come", false);
    Object("green").GetComponent<Animator>()->SetBool("Gone", false);
    Object("green").GetComponent<Animator>()->SetBool("Come", true);
    // Leave this draw in: the slide is timed from the draw that first sees the new values. Without
    // it the slide would only begin at the draw after RunFrame, and nothing would have moved yet.
    screen.Draw(m_engine);  // the change is seen at this real time
    m_engine.RunFrame(0.1);
    screen.Draw(m_engine);
    // Part way: the red one has moved left and faded, the green one comes in from the right.
    const Rgba leaving = at(700), coming = at(1300);
    // At rest the red model begins at 760, so any red at 700 means it has moved left by more than
    // 60 pixels. Staying below 250 shows that it is fading as well.
    EXPECT_GT(leaving.r, 60);
    EXPECT_LT(leaving.r, 250);
    EXPECT_EQ(leaving.g, 0);
    // The stage ends at 1160, so green at 1300 is still on its way in from the right and not yet
    // at full strength.
    EXPECT_GT(coming.g, 20);
    EXPECT_LT(coming.g, 250);
    // No red here shows that the old model leaves on the other side only.
    EXPECT_EQ(coming.r, 0);

    // Brings the time since the change to 0.3 s, by which the slide must be over.
    m_engine.RunFrame(0.1);
    m_engine.RunFrame(0.1);
    screen.Draw(m_engine);
    // An exact match means full strength: a model left slightly faded would let the black through.
    EXPECT_TRUE(at(960).Near({0, 255, 0}, 0)) << "the next model at rest in view";
    EXPECT_TRUE(at(700).Near({0, 0, 0}, 0)) << "the old model is still drawn";
    // Both sides of the stage must be empty again, so neither model may stop short of its resting
    // place.
    EXPECT_TRUE(at(1300).Near({0, 0, 0}, 0));
    // The slide's progress must be kept apart from the animator, whose values belong to the game's
    // scripts.
    EXPECT_TRUE(Object("red").GetComponent<Animator>()->GetBool("Gone")) << "drawing changed the animator";
}

}  // namespace
}  // namespace rr::test
