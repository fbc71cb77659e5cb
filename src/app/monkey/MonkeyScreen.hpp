#pragma once
// What the game shows, as the monkey reads it: what can be pressed and where, whether the game's
// clock is held, and a line describing the screen for the report of a break.

#include <string>
#include <vector>

#include "platform/engine/base/Ref.hpp"

namespace rr {

class Engine;
class GameObject;

/// Something a tap would press, and the centre of its rectangle on the screen in pixels.
struct MonkeyTarget {
    Ref<GameObject> object;
    float x = 0.0f, y = 0.0f;
};

/// Every button that is shown and interactable and every event trigger that is shown, in every
/// scene, with a rectangle on the screen; in scene and hierarchy order.
std::vector<MonkeyTarget> PressableTargets(Engine& engine);

/// Whether the game's clock may stand still now: the app in the background, an ad or the consent
/// form on screen, the pause or fail panel shown, or an ad's countdown.
bool ClockHeld(const Engine& engine);

/// The scene, the selection, the clock and what covers the screen, in one line.
std::string DescribeState(const Engine& engine);

}  // namespace rr
