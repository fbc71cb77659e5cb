#pragma once
// The UI: every canvas of the engine's scenes, in the order pointer routing hit-tests them
// backwards (PointerRouter.hpp): the active scene's canvases, then the persistent scene's over
// them, each scene's in hierarchy order; within a canvas a parent before its children and earlier
// siblings before later ones. Only what is active in hierarchy is drawn, and a root canvas whose
// Canvas is disabled draws nothing. Rectangles are exactly those of UiLayout.
//
// On an element: its Image (the sprite tinted by its colour, or a plain rectangle), then its Text
// (laid out as the text package measures it, the font scaled by the canvas scale). A Button
// shades its element and everything under it: darker while pressed, dimmed while not
// interactable; an EventTrigger (a pedal, a steering control) is darker while held. An Animator's "Gone"
// slides its element out and back in (SlideAnimations).

#include "platform/engine/ui/UiLayout.hpp"
#include "platform/render/DrawTools.hpp"
#include "platform/render/SlideAnimations.hpp"

namespace rr {
class Engine;
class GameObject;
}  // namespace rr

namespace rr::render {

class CanvasDrawer {
public:
    /// Darkening of a pressed button, and the dimming of one that is not interactable.
    static constexpr float kPressedShade = 0.7f;
    static constexpr float kDisabledShade = 0.8f;
    static constexpr float kDisabledAlpha = 0.45f;

    void Draw(Engine& engine, ScreenSize screen, DrawTools& tools);
    void EndFrame() { m_slides.EndFrame(); }

private:
    /// What an element's ancestors do to how it looks.
    struct Style {
        float shade = 1.0f;  ///< multiplies red, green and blue
        float alpha = 1.0f;
    };

    void DrawCanvases(const GameObject& object, ScreenSize screen, DrawTools& tools);
    void DrawElement(const GameObject& object, CanvasRect rect, const CanvasLayout& layout, Style style,
                     DrawTools& tools);

    SlideAnimations m_slides;
};

}  // namespace rr::render
