/*
 * Draws the UI by walking each scene's object tree in two stages. DrawCanvases descends until it
 * meets a canvas and builds that canvas's layout, then DrawElement takes over for everything
 * beneath it. The rectangle and the style are passed down by value, so a slide, a fade or a shade
 * reaches an element's whole subtree but not its siblings. Only the slide animations are kept
 * between frames.
 */
#include "platform/render/CanvasDrawer.hpp"

#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/ui/KeyShortcut.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/text/FontLibrary.hpp"
#include "platform/text/TextField.hpp"

namespace rr::render {
namespace {

// Alpha is left alone because the style's alpha is applied separately, in TintOf.
Color Shaded(Color c, float shade) {
    return {c.r * shade, c.g * shade, c.b * shade, c.a};
}

/// The layout the text package measures the text on `object` with.
TextRequest RequestFor(const GameObject& object, const rr::Text& text, float scale) {
    TextRequest request{text.text, FontLibrary::kDefaultFont, text.fontSize, scale, {}};
    // A TextField decides both font and layout. Without one the RectTransform's sizeDelta is the
    // box, in canvas units, with the canvas scale passed beside it.
    if (const TextField* field = object.GetComponent<TextField>()) {
        request.font = field->font;
        request.settings = field->Settings();
    } else if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        request.settings.boxWidth = rect->sizeDelta.x;
        request.settings.boxHeight = rect->sizeDelta.y;
    }
    return request;
}

/// Degrees clockwise an element's image is drawn turned: an on-screen steering wheel shows the
/// angle input turned it to; everything else stands upright.
double TurnOf(const GameObject& object) {
    const KeyShortcut* shortcut = object.GetComponent<KeyShortcut>();
    return shortcut && shortcut->IsEnabled() && shortcut->key == KeyAction::Steer ? shortcut->Angle() : 0.0;
}

}  // namespace

void CanvasDrawer::Draw(Engine& engine, ScreenSize screen, DrawTools& tools) {
    // Bottom first: the reverse of the router's topmost-first search.
    Scene* const scenes[] = {engine.ActiveScene(), &engine.PersistentScene()};
    for (const Scene* scene : scenes) {
        // There may be no active scene, and the persistent scene is still drawn then.
        if (!scene) continue;
        for (const auto& root : scene->Roots()) DrawCanvases(*root, screen, tools);
    }
}

void CanvasDrawer::DrawCanvases(const GameObject& object, ScreenSize screen, DrawTools& tools) {
    if (!object.ActiveInHierarchy()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        // Returning here also skips the children, so canvases nested below are not searched for.
        if (!canvas->IsEnabled()) return;  // a canvas that is off draws nothing
        const CanvasLayout layout(*canvas, screen);
        DrawElement(object, layout.Root(), layout, {}, tools);
        // DrawElement has already covered the subtree. A canvas nested in it is drawn as an
        // ordinary element, in the outer canvas's layout.
        return;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) DrawCanvases(*object.Child(i), screen, tools);
}

void CanvasDrawer::DrawElement(const GameObject& object, CanvasRect rect, const CanvasLayout& layout,
                               Style style, DrawTools& tools) {
    if (!object.ActiveInHierarchy()) return;
    if (const Animator* animator = object.GetComponent<Animator>(); animator && animator->IsEnabled()) {
        const SlideAnimations::Pose pose = m_slides.At(object, *animator, tools.now);
        // Leaves before the children, so they are hidden with the element.
        if (pose.hidden) return;
        // The offset is a fraction of the element's own width: 0.5 on one 200 wide moves it by
        // 100. The children are placed from the moved rectangle and travel along.
        rect.min.x += pose.offset * rect.size.x;
        style.alpha *= pose.alpha;
    }
    if (const Button* button = object.GetComponent<Button>(); button && button->IsEnabled()) {
        // Tested before the press, so a disabled button never gets the pressed shade as well.
        // Factors multiply down the tree: a disabled button inside another ends at an alpha of
        // 0.45 * 0.45, about 0.2.
        if (!button->interactable) {
            style.shade *= kDisabledShade;
            style.alpha *= kDisabledAlpha;
        } else if (button->IsPressed()) {
            style.shade *= kPressedShade;
        }
    }
    if (const EventTrigger* trigger = object.GetComponent<EventTrigger>();
        trigger && trigger->IsEnabled() && trigger->IsPressed())
        style.shade *= kPressedShade;

    // Converted only after the slide has moved the rectangle, which is still in canvas units until
    // here.
    const ScreenRect screenRect = layout.ToScreen(rect);
    if (const rr::Image* image = object.GetComponent<rr::Image>(); image && image->IsEnabled())
        tools.Image(image->sprite, screenRect, TintOf(Shaded(image->color, style.shade), style.alpha),
                    TurnOf(object));
    if (const rr::Text* text = object.GetComponent<rr::Text>();
        text && text->IsEnabled() && !text->text.empty())
        tools.Text(RequestFor(object, *text, layout.Scale()), screenRect,
                   TintOf(Shaded(text->color, style.shade), style.alpha));

    // Children come after the element's own image and text, so they lie over both.
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const GameObject& child = *object.Child(i);
        DrawElement(child, CanvasLayout::Place(rect, child.GetComponent<RectTransform>()), layout, style,
                    tools);
    }
}

}  // namespace rr::render
