// The ground as drawn: layers over one another in their fixed order whatever the hierarchy says;
// nothing drawn out of view. The game's own level as drawn is in app/GameWorldViewTest.cpp.

#include "platform/render/WorldView.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "PictureFixture.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/SceneLoader.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr::test {
namespace {

constexpr ScreenSize kScreen{1280, 720};  // 22.5 pixels a metre
// Where the view frames a car: in the middle across, above the middle down the screen.
const Vec2 kMiddle{640, 720 * render::WorldCamera::kCarFromTop};

// --- layers -----------------------------------------------------------------------------------

// Five things at one spot, listed top layer first, each smaller than the one below it in the
// fixed order: a vehicle, an obstacle, a rule marker, a building, a road.
constexpr const char* kStack = R"({"objects": [
  {"id": "vehicle", "name": "Vehicle", "components": [
    {"type": "BoxCollider", "size": [2, 2]}, {"type": "Rigidbody"}, {"type": "CarController"},
    {"type": "Image", "color": [1, 1, 1]}]},
  {"id": "cone", "name": "Cone", "tag": "DL", "components": [
    {"type": "CircleCollider", "radius": 2}, {"type": "Image", "color": [1, 0, 0]}]},
  {"id": "diversion", "name": "Diversion", "tag": "Diversion", "components": [
    {"type": "BoxCollider", "size": [6, 6], "isTrigger": true}]},
  {"id": "block", "name": "Block", "components": [
    {"type": "BoxCollider", "size": [8, 8]}, {"type": "Image", "color": [0, 0, 1]}]},
  {"id": "road", "name": "Road", "components": [{"type": "Image", "color": [0, 1, 0], "size": [10, 10]}]}
]})";

TEST(WorldLayerTest, GroundRoadsBuildingsMarkersObstaclesVehiclesFromTheBottomUp) {
    Engine engine;
    SceneLoadResult loaded = SceneLoader(".").LoadText(kStack, "stack.json", "Stack", -1);
    ASSERT_TRUE(loaded) << loaded.Error();
    engine.SetActiveScene(loaded.Take());
    const Picture picture = TakePicture(engine, kScreen);
    // The camera frames the vehicle, at the origin: a metre is 22.5 pixels right of it.
    const struct {
        float metres;
        Rgba colour;
    } rings[] = {
        {0.5f, {255, 255, 255}},  // the vehicle
        {1.5f, {255, 0, 0}},      // the obstacle
        {2.5f, {255, 128, 0}},    // the marker's sprite (diversion-sign.svg, #ff8000)
        {3.5f, {0, 0, 255}},      // the building
        {4.5f, {0, 255, 0}},      // the road
    };
    for (const auto& ring : rings) {
        const Rgba drawn =
            picture.At(kMiddle + Vec2{ring.metres * render::WorldCamera::PixelsPerMetre(kScreen), 0.0f});
        EXPECT_TRUE(drawn.Near(ring.colour, 3)) << ring.metres << " m: " << drawn << ", not " << ring.colour;
    }
}

// --- repeated images ---------------------------------------------------------------------------

// A 400 m strip of pavement in 8 m tiles, the camera on a car at its middle; a second strip
// turned a right angle crosses it.
constexpr const char* kStrips = R"({"objects": [
  {"id": "vehicle", "name": "Vehicle", "position": [0, 0], "components": [
    {"type": "BoxCollider", "size": [2, 4]}, {"type": "Rigidbody"}, {"type": "CarController"},
    {"type": "Image", "color": [1, 1, 1]}]},
  {"id": "strip", "name": "Strip", "position": [0, 0], "components": [
    {"type": "Image", "sprite": "ground", "size": [400, 8], "tile": [8, 8]}]},
  {"id": "cross", "name": "Cross", "position": [10, 0], "rotation": 90, "components": [
    {"type": "Image", "sprite": "ground", "size": [400, 4], "tile": [8, 4]}]}
]})";

bool IsPavement(const Rgba& c) {  // tests/fixtures/render/sprites/ground.svg, #3c7a3c
    return c.Near({0x3c, 0x7a, 0x3c}, 3);
}

TEST(WorldRepeatTest, ARepeatedImageFillsItsSizeWithTilesAndDrawsOnlyThoseInView) {
    Engine engine;
    SceneLoadResult loaded = SceneLoader(".").LoadText(kStrips, "strips.json", "Strips", -1);
    ASSERT_TRUE(loaded) << loaded.Error();
    engine.SetActiveScene(loaded.Take());
    SoftwareScreen screen(kScreen);
    render::DrawList calls;
    screen.Drawer().RecordCalls(&calls);
    const render::FrameStats& frame = screen.Draw(engine);
    // One tile's texture for each strip, whatever their length.
    EXPECT_EQ(frame.svgRasterisations, 2);
    const float scale = render::WorldCamera::PixelsPerMetre(kScreen);
    const float across = static_cast<float>(kScreen.width) / scale;  // metres in view, 57
    // The strip's tiles in view, one more at each edge at most; the turned strip's likewise
    // down the screen; and the car.
    const auto inView = [](float metres, float tile) { return static_cast<std::size_t>(metres / tile) + 3; };
    EXPECT_LE(calls.size(), inView(across, 8) + inView(static_cast<float>(kScreen.height) / scale, 8) + 1);
    EXPECT_GE(calls.size(), 2 * static_cast<std::size_t>(static_cast<float>(kScreen.height) / scale / 8));

    // The strip is unbroken from edge to edge of the screen, 8 m high, beside the car.
    const Picture picture = screen.Pixels();
    const float half = 4 * scale;
    const ScreenRect strip{0, kMiddle.y - half, static_cast<float>(kScreen.width), 2 * half};
    const ScreenRect car{kMiddle.x - scale, kMiddle.y - 2 * scale, 2 * scale, 4 * scale};
    const ScreenRect crossing{kMiddle.x + 8 * scale, 0, 4 * scale, static_cast<float>(kScreen.height)};
    int gaps = 0;
    for (int y = static_cast<int>(strip.y) + 1; y < static_cast<int>(strip.y + strip.height) - 1; ++y)
        for (int x = 0; x < kScreen.width; ++x) {
            const Vec2 at{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            if (!car.Contains(at) && !crossing.Contains(at) && !IsPavement(picture.At(x, y))) ++gaps;
        }
    EXPECT_EQ(gaps, 0);
    // The turned strip runs down the screen, 4 m wide, 10 m right of the car.
    EXPECT_TRUE(IsPavement(picture.At(Vec2{kMiddle.x + 10 * scale, 20})));
    EXPECT_TRUE(
        IsPavement(picture.At(Vec2{kMiddle.x + 10 * scale, static_cast<float>(kScreen.height) - 20})));
    EXPECT_FALSE(IsPavement(picture.At(Vec2{kMiddle.x + 13 * scale, 20})));
}

}  // namespace
}  // namespace rr::test
