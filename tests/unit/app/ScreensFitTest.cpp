// Every screen a player sees fits every window shape the game runs on, from 4:3 to 21:9. Each
// screen is reached on the real content as the player reaches it (the play-script commands, from
// a fresh start of the app), then laid out for each shape with the layout the renderer draws and
// the pointer router hit-tests:
//   - every button (an active Button or EventTrigger) lies inside the window,
//   - no two buttons overlap, so a tap always means one of them,
//   - every image and text shown lies inside the window,
//   - no button and no text lies under a banner the ad SDK shows on that screen, where a tap goes
//     to the ad and the ad hides what the player must read (a text counts where its lines are
//     drawn, as the text package measures them, not its whole box),
//   - the screens reached with the ads on show the banners the game places there, so the check
//     above is made against them,
//   - what covers the whole window at 16:9 (a panel, a background) covers it at every shape, so
//     no strip at the sides shows, or takes taps for, what is underneath.
// Only what the player can see counts: an element wholly under something drawn over it (the
// driving controls under the pause panel) is not on that screen. The route arrow, which moves, is
// held clear of the instruction banner on its own (RouteArrowTest).

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/play/PlayCommands.hpp"
#include "app/play/ScriptLine.hpp"
#include "platform/adsdk/AdLayout.hpp"
#include "platform/adsdk/AdNetwork.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/engine/ui/UiLayout.hpp"
#include "platform/text/FontLibrary.hpp"
#include "platform/text/TextField.hpp"
#include "platform/text/TextLayout.hpp"

namespace rr {
namespace {

/// Less than this many pixels of overlap or overhang is float rounding, not layout.
constexpr float kPixelTolerance = 0.01f;

constexpr ScreenSize kReferenceShape{1920, 1080};
constexpr ScreenSize kShapes[] = {
    {800, 360},    // the smallest window, 20:9
    {844, 390},    // a phone held sideways, 19.5:9
    {1280, 720},   // 16:9, small
    {2340, 1080},  // a wide phone, 19.5:9
    {1024, 768},   // 4:3
    {1920, 1080},  // 16:9 at the reference size
    {2560, 1080},  // 21:9
};

struct PlayerScreen {
    const char* name;
    /// Play-script lines that bring the screen up from a fresh start, ending with the
    /// expectations that say it is up.
    std::vector<std::string> steps;
    /// The banners the ad SDK shows on the screen once it is up.
    std::size_t banners = 0;
};

std::ostream& operator<<(std::ostream& out, const PlayerScreen& s) {
    return out << s.name;
}

std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

const std::vector<std::string> kToMenu = {"boot", "click #accept", "wait 2.1", "frames 1",
                                          "expect active #home"};
const std::vector<std::string> kToGarage = Then(kToMenu, {"click #play", "expect active #garage"});
const std::vector<std::string> kToLevels =
    Then(kToGarage, {"click #selectButton", "click #careerButton", "expect active #levels"});
// The opening panel goes 7.1 s into the level; the driving panel shows then.
const std::vector<std::string> kToDriving = {"load GamePlay", "wait 7.2", "expect active #drivingPanel"};

// The same level with the ads on (the notice accepted, the app-open ad closed): the end-of-play
// panels come with an interstitial, then banners beside their buttons.
const std::vector<std::string> kToDrivingWithAds = {
    "pref set Privac 1",          "boot", "wait 3", "ad close", "wait 2", "load GamePlay", "wait 7.2",
    "expect active #drivingPanel"};

// The menu with the ads on: the notice accepted before, the app-open ad closed; the top banner
// shows on the menu's screens, the top-left and medium-rectangle banners on the settings.
const std::vector<std::string> kToMenuWithAds = {"pref set Privac 1", "boot",   "wait 3",
                                                 "ad close",          "wait 2", "expect active #home"};
const std::vector<std::string> kToGarageWithAds =
    Then(kToMenuWithAds, {"click #play", "wait 1", "expect active #garage"});
const std::vector<std::string> kToLevelsWithAds =
    Then(kToGarageWithAds, {"click #selectButton", "click #careerButton", "wait 0.5", "ad close", "wait 1",
                            "expect active #levels"});

const PlayerScreen kScreens[] = {
    {"SplashNotice", {"boot", "frames 1", "expect active #privacy"}},
    {"SplashLoading", {"boot", "click #accept", "frames 1", "expect active #loading"}},
    {"AdCountdown",
     {"pref set Privac 1", "boot", "wait 3", "ad close", "wait 2",
      "call AdsController.ShowInterstitialAd_Loading_Admob", "frames 1", "expect active #adTimerPanel"},
     1},
    {"MenuHome", kToMenu},
    {"MenuQuitQuestion", Then(kToMenu, {"click #exitButton", "frames 1", "expect active #alertYes"})},
    {"MenuSettings", Then(kToMenu, {"click #settingsButton", "expect active #settings"})},
    {"MenuMoreSettings",
     Then(kToMenu, {"click #settingsButton", "click #moreSettingsButton", "expect active #playerSettings"})},
    {"Garage", Then(kToGarage, {"frames 1", "expect active #selectButton", "expect active #spec0"})},
    {"GarageChanging", Then(kToGarage, {"click #rightArrow", "frames 1", "expect active #garageChanging"})},
    {"GarageForSale",
     Then(kToGarage, {"click #rightArrow", "wait 1.6", "expect active #buyButton", "expect active #spec1"}),
     1},
    {"GarageTooLittleCash",
     Then(kToGarage, {"click #rightArrow", "wait 1.6", "click #buyButton", "expect active #noCashPanel"}), 1},
    {"GarageBought",
     Then({"pref set TotalCash 10000"}, Then(kToGarage, {"click #rightArrow", "wait 1.6", "click #buyButton",
                                                         "expect active #boughtPanel"})),
     1},
    {"ModeSelect", Then(kToGarage, {"click #selectButton", "expect active #mode"})},
    {"LevelSelect", kToLevels},
    {"LevelObjective", Then(kToLevels, {"click #level0", "expect active #objective"})},
    {"MenuLoading", Then(kToLevels, {"click #level0", "click #startButton", "expect active #loading"})},
    {"LevelOpening", {"load GamePlay", "frames 1", "expect active #openingPanel"}},
    {"MenuHomeWithAds", Then(kToMenuWithAds, {"wait 1"}), 1},
    {"MenuSettingsWithAds",
     Then(kToMenuWithAds, {"click #settingsButton", "wait 1", "expect active #settings"}), 2},
    {"MenuMoreSettingsWithAds",
     Then(kToMenuWithAds,
          {"click #settingsButton", "click #moreSettingsButton", "wait 1", "expect active #playerSettings"}),
     2},
    {"GarageWithAds", kToGarageWithAds, 1},
    {"ModeSelectWithAds",
     Then(kToGarageWithAds, {"click #selectButton", "wait 0.5", "ad close", "wait 1", "expect active #mode"}),
     1},
    {"LevelSelectWithAds", kToLevelsWithAds, 1},
    {"LevelObjectiveWithAds", Then(kToLevelsWithAds, {"click #level0", "expect active #objective"}), 1},
    {"MenuPrivacyNoticeWithAds",
     Then(kToMenuWithAds, {"click #privacyButton", "wait 1", "expect active #alertOk"}), 1},
    {"MenuQuitQuestionWithAds",
     Then(kToMenuWithAds, {"click #exitButton", "wait 1", "expect active #alertYes"}), 1},
    {"DrivingWithButtons", Then(kToDriving, {"expect active #touchControls"})},
    {"DrivingWithTilt", Then(kToDriving, {"click #pauseButton", "click #tiltButton", "click #resumeButton",
                                          "expect active #tiltControls"})},
    {"DrivingWithWheel", Then(kToDriving, {"click #pauseButton", "click #steeringButton",
                                           "click #resumeButton", "expect active #wheelControls"})},
    {"DrivingWithInstruction", Then(kToDriving, {"trigger Diversion", "expect active #instructionPanel"})},
    {"DrivingFinished", Then(kToDriving, {"trigger #level01_com1", "expect active #endScene"})},
    {"Pause", Then(kToDriving, {"click #pauseButton", "expect active #pausePanel"})},
    {"Fail", Then(kToDriving, {"call GamePlayScript.Fail", "expect active #failPanel"})},
    {"PauseWithAds",
     Then(kToDrivingWithAds,
          {"click #pauseButton", "wait 1", "ad close", "wait 0.5", "expect active #pausePanel"}),
     2},
    {"FailWithAds",
     Then(kToDrivingWithAds,
          {"call GamePlayScript.Fail", "wait 1", "ad close", "wait 1", "expect active #failPanel"}),
     2},
    {"CompleteWithAds",
     Then(kToDrivingWithAds,
          {"trigger #level01_com1", "wait 3.1", "ad close", "wait 1", "expect active #completePanel"}),
     2},
    {"Complete", Then(kToDriving, {"trigger #level01_com1", "wait 3.1", "expect active #completePanel"})},
    {"DrivingHelp", Then(kToDriving, {"frames 2", "expect active #helpOverlay"})},
    {"DrivingHelpPaused", Then(kToDriving, {"click #pauseButton", "click #helpPauseButton",
                                            "expect field #helpBackdrop/Button.enabled true"})},
    {"CompleteLargeText",
     Then({"pref set LargeText 1"},
          Then(kToDrivingWithAds,
               {"trigger #level01_indi1", "collide DL", "collide fail", "trigger #level01_com1", "wait 3.1",
                "ad close", "wait 1", "expect active #reportPanel"})),
     2},
};

/// One UI object drawn or touched on the screen, in draw order.
struct Element {
    const GameObject* object = nullptr;
    bool button = false;   ///< an active and enabled Button or EventTrigger
    bool visible = false;  ///< an enabled Image or Text
};

bool HasEnabled(const GameObject& object, bool buttons) {
    for (const auto& c : object.Components()) {
        const Component* component = c.get();
        if (!component->IsEnabled()) continue;
        const bool isButton =
            dynamic_cast<const Button*>(component) || dynamic_cast<const EventTrigger*>(component);
        const bool isVisible = dynamic_cast<const Image*>(component) || dynamic_cast<const Text*>(component);
        if (buttons ? isButton : isVisible) return true;
    }
    return false;
}

/// The UI under `object` in draw order: a parent before its children, earlier siblings first;
/// a canvas that is off draws nothing.
void CollectDrawn(const GameObject& object, bool underCanvas, std::vector<Element>& out) {
    if (!object.ActiveInHierarchy()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        if (!canvas->IsEnabled()) return;
        underCanvas = true;
    }
    if (underCanvas) {
        const Element e{&object, HasEnabled(object, true), HasEnabled(object, false)};
        if (e.button || e.visible) out.push_back(e);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectDrawn(*object.Child(i), underCanvas, out);
}

/// Everything drawn: the active scene's canvases, then the persistent scene's over them.
std::vector<Element> DrawnElements(Engine& engine) {
    std::vector<Element> out;
    const Scene* const scenes[] = {engine.ActiveScene(), &engine.PersistentScene()};
    for (const Scene* scene : scenes) {
        if (!scene) continue;
        for (const auto& root : scene->Roots()) CollectDrawn(*root, false, out);
    }
    return out;
}

bool IsAncestor(const GameObject& ancestor, const GameObject& object) {
    for (const GameObject* o = object.Parent(); o; o = o->Parent())
        if (o == &ancestor) return true;
    return false;
}

ScreenRect Window(ScreenSize shape) {
    return {0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
}

ScreenRect Intersection(const ScreenRect& a, const ScreenRect& b) {
    const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width),
                bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
}

bool Covers(const ScreenRect& outer, const ScreenRect& inner) {
    return outer.x <= inner.x + kPixelTolerance && outer.y <= inner.y + kPixelTolerance &&
           outer.x + outer.width >= inner.x + inner.width - kPixelTolerance &&
           outer.y + outer.height >= inner.y + inner.height - kPixelTolerance;
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    const ScreenRect shared = Intersection(a, b);
    return shared.width > kPixelTolerance && shared.height > kPixelTolerance;
}

/// "#id", or for an object without one "#nearestAncestorId/Name/...".
std::string Label(const GameObject& object) {
    std::string path;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        const std::string_view id = o->GetScene() ? o->GetScene()->IdOf(*o) : std::string_view{};
        if (!id.empty()) return "#" + std::string(id) + path;
        path = "/" + o->Name() + path;
    }
    return path.substr(1);
}

/// The driving report's panel or something on it.
bool InDrivingReport(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (o->GetScene() && o->GetScene()->IdOf(*o) == "reportPanel") return true;
    return false;
}

std::string Describe(const GameObject& object, const ScreenRect& r) {
    std::ostringstream out;
    out << Label(object) << " (x " << r.x << ", y " << r.y << ", " << r.width << "x" << r.height << ")";
    return out.str();
}

/// Where the lines of the text on `object` are drawn inside its rectangle `rect` on a canvas of
/// `scale` pixels a unit: measured and centred as the renderer draws them. Nothing without a
/// text, or where the font cannot be opened.
std::optional<ScreenRect> DrawnText(const GameObject& object, const ScreenRect& rect, float scale) {
    const Text* text = object.GetComponent<Text>();
    if (!text || !text->IsEnabled() || text->text.empty()) return std::nullopt;
    LayoutSettings settings;
    std::string_view fontName = FontLibrary::kDefaultFont;
    if (const TextField* field = object.GetComponent<TextField>()) {
        settings = field->Settings();
        fontName = field->font;
    } else if (const RectTransform* box = object.GetComponent<RectTransform>()) {
        settings.boxWidth = box->sizeDelta.x;
        settings.boxHeight = box->sizeDelta.y;
    }
    TextLayout layout;
    layout.Compute(FontLibrary::Instance().Get(fontName, text->fontSize), text->text, settings);
    if (layout.LineCount() == 0) return std::nullopt;
    const float width = layout.PreferredWidth() * scale;
    const float height = static_cast<float>(layout.LineCount()) * layout.LineHeight() * scale;
    return ScreenRect{rect.x + (rect.width - width) * 0.5f, rect.y + (rect.height - height) * 0.5f, width,
                      height};
}

float CanvasScale(const GameObject& object, ScreenSize shape) {
    const GameObject* root = RootCanvasObject(object);
    return root ? CanvasLayout(*root->GetComponent<Canvas>(), shape).Scale() : 0.0f;
}

/// A fresh start of the app on the real content, driven by play-script lines.
class GameRun {
public:
    GameRun() : m_engine(Settings()), m_ctx(m_engine) {}

    /// Runs one line as a script would; the error or failed expectation is the result.
    std::optional<std::string> Run(const std::string& line) {
        auto words = play::SplitWords(line);
        if (!words || words->empty()) return "cannot split: " + words.Error();
        std::string name = (*words)[0];
        std::size_t first = 1;
        if (name == "expect" && words->size() > 1) {
            name += " " + (*words)[1];
            first = 2;
        }
        const play::Command* command = play::PlayCommands::Instance().Find(name);
        if (!command) return "no command " + name;
        try {
            (*command)(m_ctx, play::Args(words->begin() + static_cast<std::ptrdiff_t>(first), words->end()));
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::nullopt;
    }

    Engine& TheEngine() { return m_engine; }

private:
    static EngineSettings Settings() {
        Log::SetConsole(false);
        EngineSettings settings;
        settings.contentDir = ROADRULES_SOURCE_DIR "/content";  // no data directory: preferences in memory
        return settings;
    }

    Engine m_engine;
    play::PlayContext m_ctx;
};

class ScreensFitTest : public ::testing::TestWithParam<PlayerScreen> {};

TEST_P(ScreensFitTest, AtEveryShape) {
    GameRun run;
    for (const std::string& step : GetParam().steps) {
        const std::optional<std::string> failed = run.Run(step);
        ASSERT_FALSE(failed) << "\"" << step << "\": " << *failed;
    }
    const std::vector<Element> drawn = DrawnElements(run.TheEngine());
    ASSERT_FALSE(drawn.empty()) << "nothing is drawn";

    for (const ScreenSize shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        const ScreenRect window = Window(shape);
        std::vector<ScreenRect> rects;
        for (const Element& e : drawn) rects.push_back(*ScreenRectOf(*e.object, shape));

        // What the player sees of each element: not wholly under something drawn later.
        std::vector<std::size_t> seen;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const ScreenRect onWindow = Intersection(rects[i], window);
            bool covered = false;
            for (std::size_t j = i + 1; j < drawn.size() && !covered; ++j)
                covered = !IsAncestor(*drawn[i].object, *drawn[j].object) && onWindow.width > 0 &&
                          onWindow.height > 0 && Covers(rects[j], onWindow);
            if (!covered) seen.push_back(i);
        }

        for (const std::size_t i : seen) {
            if (!Covers(window, rects[i]))
                ADD_FAILURE() << (drawn[i].button ? "button " : "") << Describe(*drawn[i].object, rects[i])
                              << " is not wholly inside the window";
            const ScreenRect atReference = *ScreenRectOf(*drawn[i].object, kReferenceShape);
            if (drawn[i].visible && Covers(atReference, Window(kReferenceShape)) && !Covers(rects[i], window))
                ADD_FAILURE() << Describe(*drawn[i].object, rects[i])
                              << " covers the 16:9 window but not the whole window here";
        }
        const AdNetwork* network = run.TheEngine().Services().Find<AdNetwork>();
        const AdScreen shown = network ? network->OnScreen() : AdScreen{};
        EXPECT_EQ(shown.banners.size(), GetParam().banners) << "banners on screen";
        for (const AdScreen::Banner& banner : shown.banners) {
            const ScreenRect slot =
                BannerRect(banner.size, banner.position, shape, network->Settings().screenWidthDp);
            const std::string where = " lies under the " + banner.size.ToString() + " banner";
            for (const std::size_t i : seen) {
                if (drawn[i].button && Overlap(rects[i], slot))
                    ADD_FAILURE() << "button " << Describe(*drawn[i].object, rects[i]) << where;
                const std::optional<ScreenRect> lines =
                    DrawnText(*drawn[i].object, rects[i], CanvasScale(*drawn[i].object, shape));
                if (lines && Overlap(*lines, slot))
                    ADD_FAILURE() << "text \"" << drawn[i].object->GetComponent<Text>()->text << "\" of "
                                  << Describe(*drawn[i].object, *lines) << where;
                // The driving report is read beside the panels' ads, never under them.
                if (InDrivingReport(*drawn[i].object) && Overlap(rects[i], slot))
                    ADD_FAILURE() << Describe(*drawn[i].object, rects[i]) << " of the driving report"
                                  << where;
            }
        }
        for (std::size_t a = 0; a < seen.size(); ++a) {
            const Element& first = drawn[seen[a]];
            if (!first.button) continue;
            for (std::size_t b = a + 1; b < seen.size(); ++b) {
                const Element& second = drawn[seen[b]];
                if (!second.button || IsAncestor(*first.object, *second.object)) continue;
                if (Overlap(rects[seen[a]], rects[seen[b]]))
                    ADD_FAILURE() << "button " << Describe(*first.object, rects[seen[a]])
                                  << " overlaps button " << Describe(*second.object, rects[seen[b]]);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerScreens, ScreensFitTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<PlayerScreen>& screen) {
                             return screen.param.name;
                         });

// The route arrow points ahead from just under the level number, where the instruction banner
// shows: while the banner is up, the arrow steps aside to its left end, still on the screen.
TEST(RouteArrowTest, StepsAsideFromTheInstructionBannerOnEveryScreen) {
    for (const ScreenSize shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        GameRun run;
        std::vector<std::string> steps = {"screen " + std::to_string(shape.width) + "x" +
                                          std::to_string(shape.height)};
        steps.insert(steps.end(), kToDriving.begin(), kToDriving.end());
        steps.insert(steps.end(), {"expect active #routeArrow", "trigger Indi", "frames 2",
                                   "expect active #instructionPanel", "expect active #routeArrow"});
        for (const std::string& step : steps) {
            const std::optional<std::string> failed = run.Run(step);
            ASSERT_FALSE(failed) << "\"" << step << "\": " << *failed;
        }
        const Scene& scene = *run.TheEngine().ActiveScene();
        const ScreenRect arrow = *ScreenRectOf(*scene.FindById("routeArrow"), shape);
        const ScreenRect banner = *ScreenRectOf(*scene.FindById("instructionPanel"), shape);
        EXPECT_FALSE(Overlap(arrow, banner)) << Describe(*scene.FindById("routeArrow"), arrow) << " under "
                                             << Describe(*scene.FindById("instructionPanel"), banner);
        EXPECT_TRUE(Covers(Window(shape), arrow)) << Describe(*scene.FindById("routeArrow"), arrow);
    }
}

}  // namespace
}  // namespace rr
