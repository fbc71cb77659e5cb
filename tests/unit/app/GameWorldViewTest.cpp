// The game's level as drawn: the player's car framed above the middle of the screen with its
// indicators lit on the side they say, in the blink's on half only, brake lights while it brakes,
// the view following the car, and a signal showing what the level's own lamp shows.

#include "LevelGame.hpp"
#include "platform/render/WorldView.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "level/RouteGuide.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/SceneLoader.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/render/PictureFixture.hpp"
#include "platform/render/WorldCamera.hpp"
#include "platform/vehicle/CarController.hpp"

namespace rr::test {
namespace {

// The route arrow keeps a target in view by the world view's own width.
static_assert(RouteGuide::kViewMetresAcross == render::WorldCamera::kMetresAcross,
              "the arrow's idea of the view must be the world view's");

constexpr ScreenSize kScreen{1280, 720};  // 22.5 pixels a metre
// Where the view frames a car: in the middle across, above the middle down the screen.
const Vec2 kMiddle{640, 720 * render::WorldCamera::kCarFromTop};
/// Half the side of a square about the screen's middle that holds the car (1.7 m x 3.9 m) and its
/// lights whichever way it faces, with a little room.
const float kNear = 2.5f * render::WorldCamera::PixelsPerMetre(kScreen);

bool IsIndicator(const Rgba& c) {  // tests/fixtures/render/sprites/indicator-light.svg, #ffaa00
    return c.r > 200 && c.g > 130 && c.g < 200 && c.b < 60;
}
bool IsCarBody(const Rgba& c) {  // car-hatchback.svg, #2050d0
    return c.Near({0x20, 0x50, 0xd0}, 10);
}
bool IsBrakeLight(const Rgba& c) {  // brake-lights.svg, #ff1010
    return c.r > 200 && c.g < 60 && c.b < 60;
}

/// The level scene of the game with level 1 set up (its first frame run): the hatchback waits
/// at the level's start, (80, 12), engine off, in the middle of the view.
class GameWorldTest : public ::testing::Test {
protected:
    explicit GameWorldTest(int level = 0) {
        Log::SetConsole(false);
        m_engine = StartLevelGame(kGameContent, level);
        m_engine->RunFrame();
        // The HUD and the panels over the road are not what these tests look at.
        Object("ui").SetActive(false);
    }
    ~GameWorldTest() override { m_engine.reset(); }

    GameObject& Object(std::string_view id) {
        GameObject* o = m_engine->ActiveScene()->FindById(id);
        if (!o) throw std::runtime_error("no object " + std::string(id));
        return *o;
    }
    CarController& Car() { return *Object("car0").GetComponent<CarController>(); }
    /// Runs frames until the indicators' blink is in its on (true) or off half.
    void UntilLit(bool lit) {
        while (render::WorldView::IndicatorLit(m_engine->Clock().realTime) != lit) m_engine->RunFrame();
    }

    std::unique_ptr<Engine> m_engine;
};

struct LightCase {
    const char* name;
    float rotation;  // of the car, degrees
    IndicatorState indicator;
    bool lit;  // the blink's on half
    // Lit lights expected beside the car's middle on the screen.
    bool left, right, above, below;
};
void PrintTo(const LightCase& c, std::ostream* out) {
    *out << c.name;
}

class IndicatorLightTest : public GameWorldTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(IndicatorLightTest, TheCarIsInTheMiddleWithItsIndicatorsOnTheirSide) {
    const LightCase& c = GetParam();
    Object("car0").SetRotation(c.rotation);
    Car().indicator = c.indicator;
    UntilLit(c.lit);
    const Picture picture = TakePicture(*m_engine, kScreen);

    const ScreenRect nearMiddle{kMiddle.x - kNear, kMiddle.y - kNear, 2 * kNear, 2 * kNear};
    EXPECT_GT(picture.Count(nearMiddle, IsCarBody).inside, 1000) << "the car is not in the middle";
    // The car is 1.7 m x 3.9 m: its side lights lie 0.55 m across and 1.65 m along from its
    // middle, so each lies wholly on one side of a line 4 px off the middle.
    const auto lightsIn = [&](ScreenRect r) { return picture.Count(r, IsIndicator).inside; };
    const float side = kNear - 4;
    EXPECT_EQ(lightsIn({kMiddle.x - kNear, kMiddle.y - kNear, side, 2 * kNear}) > 0, c.left) << "left";
    EXPECT_EQ(lightsIn({kMiddle.x + 4, kMiddle.y - kNear, side, 2 * kNear}) > 0, c.right) << "right";
    EXPECT_EQ(lightsIn({kMiddle.x - kNear, kMiddle.y - kNear, 2 * kNear, side}) > 0, c.above) << "above";
    EXPECT_EQ(lightsIn({kMiddle.x - kNear, kMiddle.y + 4, 2 * kNear, side}) > 0, c.below) << "below";
    EXPECT_EQ(picture.Count(nearMiddle, IsIndicator).outside, 0) << "indicator light away from the car";
}

INSTANTIATE_TEST_SUITE_P(
    Lights, IndicatorLightTest,
    ::testing::Values(
        // Facing up the screen: left is left.
        LightCase{"LeftFacingNorth", 0, IndicatorState::Left, true, true, false, true, true},
        LightCase{"RightFacingNorth", 0, IndicatorState::Right, true, false, true, true, true},
        LightCase{"HazardLights", 0, IndicatorState::All, true, true, true, true, true},
        LightCase{"OffHalfOfTheBlink", 0, IndicatorState::Left, false, false, false, false, false},
        LightCase{"Off", 0, IndicatorState::Off, true, false, false, false, false},
        // Facing west (left on the screen): the car's left is the screen's bottom.
        LightCase{"LeftFacingWest", 90, IndicatorState::Left, true, true, true, false, true},
        // Facing south: its left is the screen's right.
        LightCase{"LeftFacingSouth", 180, IndicatorState::Left, true, false, true, true, true}),
    [](const ::testing::TestParamInfo<LightCase>& run) { return std::string(run.param.name); });

TEST_F(GameWorldTest, BrakeLightsShowWhileTheCarBrakes) {
    Car().SetEnabled(true);  // a controller takes input only while it is on
    const ScreenRect rear{kMiddle.x - 15, kMiddle.y, 30, 40};
    const auto brakeLight = [&] { return TakePicture(*m_engine, kScreen).Count(rear, IsBrakeLight).inside; };
    EXPECT_EQ(brakeLight(), 0);
    Car().SetBrake(1.0f);
    EXPECT_GT(brakeLight(), 4);
    Car().SetBrake(0.0f);
    EXPECT_EQ(brakeLight(), 0);
}

TEST_F(GameWorldTest, TheViewFollowsTheDrivenCarAheadOfItAndDrawsWhatIsInView) {
    Car().SetEnabled(true);  // claims the active player vehicle
    Car().PinSpeed(36.0f);   // 10 m/s up the avenue
    SoftwareScreen screen(kScreen, kRenderFixtures);
    render::DrawList calls;
    screen.Drawer().RecordCalls(&calls);
    for (int i = 0; i < 120; ++i) {
        m_engine->RunFrame();
        screen.Draw(*m_engine);
    }
    // The view leads the car by kLookAheadSeconds of its travel, less the smoothing's lag behind a steady
    // motion (the speed times its time constant).
    const float scale = render::WorldCamera::PixelsPerMetre(kScreen);
    const float ahead =
        static_cast<float>(render::WorldCamera::kLookAheadSeconds - render::WorldCamera::kSmoothingSeconds) *
        10.0f * scale;
    // Held within the band clear of the controls.
    const float carY = std::min(kMiddle.y + ahead, render::WorldCamera::kCarLowest * kScreen.height);
    const Picture picture = screen.Pixels();
    EXPECT_GT(picture.Count({kMiddle.x - 20, carY - 20, 40, 40}, IsCarBody).inside, 300);
    // Only what is within the view is drawn: the city's ground alone is 1,600 pavement tiles and
    // 256 lengths of road, with nine blocks and the level's rule points over them; a few dozen
    // tiles and pieces are in view.
    EXPECT_GT(calls.size(), 8u);
    EXPECT_LT(calls.size(), 150u);
}

// --- signals ----------------------------------------------------------------------------------

bool IsSignalRed(const Rgba& c) {  // tests/fixtures/render/sprites/signal-red.svg, #e01010
    return c.Near({0xe0, 0x10, 0x10}, 6);
}
bool IsSignalGreen(const Rgba& c) {  // signal-green.svg, #10c030
    return c.Near({0x10, 0xc0, 0x30}, 6);
}

/// Level 3 set up, its hatchback standing 8 m before the traffic signal's stop line, facing it.
class SignalPictureTest : public GameWorldTest {
protected:
    SignalPictureTest() : GameWorldTest(2) {
        GameObject& car = Object("car0");
        car.SetPosition({160.0f, 63.0f});  // the line lies at (160, 71)
        car.SetRotation(0.0f);
        m_engine->RunFrame();
    }
    /// Lit red and lit green pixels of the signal's head, which stands right of the road, ahead.
    std::pair<int, int> Lamps() {
        const Picture picture = TakePicture(*m_engine, kScreen);
        const ScreenRect ahead{kMiddle.x, 0, static_cast<float>(kScreen.width) - kMiddle.x, kMiddle.y};
        return {picture.Count(ahead, IsSignalRed).inside, picture.Count(ahead, IsSignalGreen).inside};
    }
};

TEST_F(SignalPictureTest, TheRoadsSignalShowsTheLevelsOwnLamp) {
    GameObject& signal = Object("level03_trafficsignal1");
    GameObject& red = Object("signalRed");
    GameObject& green = Object("signalGreen");
    auto [lit, go] = Lamps();
    EXPECT_GT(lit, 400) << "not yet reached: red";
    EXPECT_EQ(go, 0);

    signal.SetActive(false);  // reached: the rule says "Red light" with the red lamp still on
    std::tie(lit, go) = Lamps();
    EXPECT_GT(lit, 400) << "the road shows green while the level's lamp is red";
    EXPECT_EQ(go, 0);

    red.SetActive(false);  // the rule switches to green
    green.SetActive(true);
    std::tie(lit, go) = Lamps();
    EXPECT_EQ(lit, 0) << "the road shows red while the level's lamp is green";
    EXPECT_GT(go, 400);
}
}  // namespace
}  // namespace rr::test
