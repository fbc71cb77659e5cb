/*
 * Works out where a UI object lies, first in canvas units and then in screen pixels.
 * RootCanvasObject finds the outermost canvas, CanvasLayout derives the scale and root rectangle
 * from it and the screen, and RectIn places each object inside its parent's rectangle from the
 * root down.
 */
#include "platform/engine/ui/UiLayout.hpp"

#include <cmath>

#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr {
namespace {

Vec2 ReferenceSize(const Canvas& canvas) {
    const Vec2 r = canvas.referenceSize;
    // A zero, negative or non-finite size would spoil the divisions in CanvasLayout, so the
    // default of a fresh Canvas replaces it.
    return r.x > 0.0f && r.y > 0.0f && std::isfinite(r.x) && std::isfinite(r.y) ? r : Canvas{}.referenceSize;
}

// `root` must be `object` or one of its ancestors, as RootCanvasObject ensures; otherwise the
// climb would dereference a null parent.
CanvasRect RectIn(const GameObject& object, const GameObject& root, const CanvasLayout& layout) {
    if (&object == &root) return layout.Root();
    return CanvasLayout::Place(RectIn(*object.Parent(), root, layout), object.GetComponent<RectTransform>());
}

}  // namespace

CanvasLayout::CanvasLayout(const Canvas& canvas, ScreenSize screen) : m_screen(screen) {
    const Vec2 reference = ReferenceSize(canvas);
    // Without a usable screen size the root takes the reference size, which avoids dividing by a
    // zero scale.
    if (screen.width <= 0 || screen.height <= 0) {
        m_root = {{}, reference};
        return;
    }
    const float width = static_cast<float>(screen.width), height = static_cast<float>(screen.height);
    // Halfway between matching the width and matching the height, in log space: the geometric mean.
    m_scale = std::sqrt((width / reference.x) * (height / reference.y));
    // A 1080 by 1080 screen with a 1920 by 1080 reference gives sqrt(0.5625 * 1) = 0.75 and a root
    // of 1440 by 1440 units.
    m_root = {{}, {width / m_scale, height / m_scale}};
}

ScreenRect CanvasLayout::ToScreen(const CanvasRect& rect) const {
    // Canvas y grows up from the bottom edge, screen y down from the top edge.
    const float top = rect.min.y + rect.size.y;
    return {rect.min.x * m_scale, static_cast<float>(m_screen.height) - top * m_scale, rect.size.x * m_scale,
            rect.size.y * m_scale};
}

// Anchor 0.5 in a 1440-wide parent at 0 gives 720; position 100 moves the centre to 820, and width
// 100 puts the left edge at 770.
CanvasRect CanvasLayout::Place(const CanvasRect& parent, const RectTransform* rect) {
    if (!rect) return parent;
    const Vec2 anchorPoint{parent.min.x + rect->anchor.x * parent.size.x,
                           parent.min.y + rect->anchor.y * parent.size.y};
    const Vec2 centre = anchorPoint + rect->position;
    return {centre - rect->sizeDelta * 0.5f, rect->sizeDelta};
}

const GameObject* RootCanvasObject(const GameObject& object) {
    const GameObject* root = nullptr;
    // Keeps climbing after a match, so a canvas nested in another does not become the root.
    for (const GameObject* o = &object; o; o = o->Parent())
        if (o->GetComponent<Canvas>()) root = o;
    return root;
}

std::optional<CanvasRect> CanvasRectOf(const GameObject& object, ScreenSize screen) {
    const GameObject* root = RootCanvasObject(object);
    if (!root) return std::nullopt;
    return RectIn(object, *root, CanvasLayout(*root->GetComponent<Canvas>(), screen));
}

std::optional<ScreenRect> ScreenRectOf(const GameObject& object, ScreenSize screen) {
    const GameObject* root = RootCanvasObject(object);
    if (!root) return std::nullopt;
    const CanvasLayout layout(*root->GetComponent<Canvas>(), screen);
    return layout.ToScreen(RectIn(object, *root, layout));
}

}  // namespace rr
