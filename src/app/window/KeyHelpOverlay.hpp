#pragma once
// The keys' help on screen: a canvas of its own in the engine's persistent scene, drawn over
// every scene's UI like any canvas (the renderer knows nothing of it), hidden until the input
// router says the help is asked for (F1, a gamepad's Back) and hidden again by back. Built from
// the lines it is given, in a font a phone's screen still shows at a readable size, followed by a
// legend of the HUD's signs (the signal's red dot, the crossing's walking man); while shown, its
// panel takes the taps on it, as a dialog does.

#include <span>
#include <string_view>

#include "platform/engine/base/Ref.hpp"

namespace rr {
class Engine;
class GameObject;
}  // namespace rr

namespace rr::window {

class KeyHelpOverlay {
public:
    /// Canvas units of the help's text (the canvas is 1920×1080, scaled to the screen).
    static constexpr int kFontSize = 44;

    KeyHelpOverlay(Engine& engine, std::span<const std::string_view> lines);

    /// Shows or hides the help; cheap when nothing changes (once a frame).
    void Show(bool shown);
    bool IsShown() const { return m_shown; }

private:
    Ref<GameObject> m_root;
    bool m_shown = false;
};

}  // namespace rr::window
