#pragma once
// Where UI elements are on the screen; the renderer draws these rectangles and pointer routing
// hit-tests them, so both agree to the pixel.
//
// A rectangle is its parent's rectangle placed by its RectTransform, in canvas units with y up:
// `anchor` is a point of the parent rectangle (0..1 of its size, (0,0) its bottom left),
// `position` the offset of the rectangle's centre from that point and `sizeDelta` its size. An
// object without a RectTransform covers its parent's rectangle. Children are not clipped to
// their parents.
//
// The root canvas (the outermost object carrying a Canvas) covers the whole screen; its own
// RectTransform, if any, is ignored. It maps its reference size to the screen with one scale,
// the geometric mean of the width and height ratios (matched halfway between width and height):
// on a wide screen the canvas is wider than its reference, on a narrow one taller, and an
// element anchored to an edge stays at that edge, so every aspect from 4:3 to 21:9 shows the
// whole UI.

#include <optional>

#include "platform/engine/base/Math.hpp"
#include "platform/engine/base/ScreenSize.hpp"

namespace rr {

class Canvas;
class GameObject;
class RectTransform;

/// A rectangle in pixels, y down from the screen's top left; (x, y) is its top left corner.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    /// Half-open: the left and top edges are inside, the right and bottom edges are not, so
    /// rectangles that touch share no pixel. Empty or negative sizes contain nothing.
    bool Contains(Vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
};

/// A rectangle in canvas units, y up from the canvas's bottom left; `min` is its bottom left.
struct CanvasRect {
    Vec2 min;
    Vec2 size;
};

/// How one root canvas sits on a screen.
class CanvasLayout {
public:
    /// A reference size that is not positive in both directions counts as 1920×1080. A screen of
    /// no pixels gets scale 0: everything is empty there.
    CanvasLayout(const Canvas& canvas, ScreenSize screen);

    /// Pixels per canvas unit.
    float Scale() const { return m_scale; }
    /// The root canvas's rectangle: the whole screen, in canvas units.
    CanvasRect Root() const { return m_root; }
    ScreenRect ToScreen(const CanvasRect& rect) const;

    /// The rectangle of an element whose parent's rectangle is `parent`; a null `rect` (an
    /// object without a RectTransform) covers the parent.
    static CanvasRect Place(const CanvasRect& parent, const RectTransform* rect);

private:
    ScreenSize m_screen;
    float m_scale = 0.0f;
    CanvasRect m_root;
};

/// The outermost object, from `object` up through its parents, that carries a Canvas; nullptr
/// when there is none.
const GameObject* RootCanvasObject(const GameObject& object);

/// The rectangle of a UI object in its root canvas's units on a screen of `screen` pixels,
/// whether or not it is active; nullopt when it is under no canvas. The root canvas's own
/// rectangle is the whole screen, whatever its RectTransform says.
std::optional<CanvasRect> CanvasRectOf(const GameObject& object, ScreenSize screen);

/// The screen rectangle of a UI object on a screen of `screen` pixels, whether or not it is
/// active; nullopt when it is under no canvas.
std::optional<ScreenRect> ScreenRectOf(const GameObject& object, ScreenSize screen);

}  // namespace rr
