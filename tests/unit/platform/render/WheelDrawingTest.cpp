// The on-screen steering wheel is drawn turned by the angle input keeps on its KeyShortcut: the
// game's wheel, its red mark at the top, shows the mark where the wheel was turned to.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "PictureFixture.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/SceneLoader.hpp"
#include "platform/engine/ui/KeyShortcut.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr::test {
namespace {

// A 400-unit wheel at the centre of a 1920x1080 screen: its mark is at (960, 354..396) upright.
constexpr const char* kWheel = R"({"objects": [
  {"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"id": "wheel", "name": "Wheel", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image", "sprite": "steering-wheel"},
      {"type": "KeyShortcut", "key": "steer"}]}]}
]})";

bool IsMark(const Rgba& c) {
    return c.Near({232, 73, 60}, 40);
}

TEST(WheelDrawingTest, TheWheelIsDrawnTurnedByItsAngle) {
    Engine engine;
    SceneLoadResult loaded = SceneLoader(".").LoadText(kWheel, "wheel.json", "Wheel", -1);
    if (!loaded) throw std::runtime_error(loaded.Error());
    engine.SetActiveScene(loaded.Take());
    KeyShortcut& wheel = *engine.ActiveScene()->FindById("wheel")->GetComponent<KeyShortcut>();
    const struct {
        float angle;
        Vec2 mark;    // where the mark is drawn
        Vec2 noMark;  // where it is not
    } cases[] = {
        {0.0f, {960, 372}, {960, 708}},
        {90.0f, {1128, 540}, {960, 372}},
        {180.0f, {960, 708}, {960, 372}},
        {-90.0f, {792, 540}, {1128, 540}},
    };
    for (const auto& c : cases) {
        wheel.SetAngle(c.angle);
        const Picture picture = TakePicture(engine, {1920, 1080}, kGameContent);
        EXPECT_TRUE(IsMark(picture.At(c.mark))) << c.angle << " degrees: " << picture.At(c.mark);
        EXPECT_FALSE(IsMark(picture.At(c.noMark))) << c.angle << " degrees: " << picture.At(c.noMark);
    }
}

}  // namespace
}  // namespace rr::test
