#pragma once
// Pointer routing: presses, moves and releases of pointers (the mouse, each finger) at screen
// pixels become the UI's pointer events, on the rectangles the renderer draws (UiLayout).
//
// What a pointer hits is the topmost raycast target under it. Draw order is hierarchy order:
// within a canvas a parent is drawn before its children and earlier siblings before later ones;
// the canvases of the active scene come first, in hierarchy order, and those of the persistent
// scene (the ad loading screen, dialogs kept across loads) are drawn over them. A canvas that is
// off (its Canvas disabled) draws nothing and stops nothing. A raycast target is an object active
// in hierarchy with an enabled Image, Text, Button or EventTrigger: whatever the player sees or
// touches stops the pointer, whether or not it reacts, so a panel shown over a button covers it
// and a button that is not interactable still covers what is under it. Hidden objects stop
// nothing.
//
// The element that takes the pointer's events is the nearest object, from the hit up through its
// parents to its canvas, with an active and enabled Button or EventTrigger, so a button's label
// passes a touch on to its button. The hit decides: a covered element gets nothing, even where
// the cover has no element of its own.
//
// Each pointer, by its id, on its own (a finger holding a pedal while another steers):
//   Down   PointerEnter on the element under it; then that element's Button shows pressed (while
//          interactable) and its EventTrigger gets PointerDown.
//   Move   PointerExit on the element it leaves, PointerEnter on the one it reaches; the button
//          it pressed shows pressed only while the pointer is over it.
//   Up     PointerUp to the element it pressed, wherever it is released; released over that same
//          element, the button's click (which runs only while it is shown and interactable) and
//          PointerClick; then PointerExit, since a lifted pointer is over nothing.
// A pointer that moves without being down (a hovering mouse) gets PointerEnter and PointerExit
// and presses nothing. Events run at once, in the order above; handlers may change the scene,
// and what they hide gets no later event.

#include <cstdint>
#include <vector>

#include "platform/engine/base/Math.hpp"
#include "platform/engine/base/Ref.hpp"
#include "platform/engine/ui/UiLayout.hpp"

namespace rr {

class Engine;
class GameObject;

/// A pointer's id: a finger's, or one the window gives the mouse.
using PointerId = std::int64_t;

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    PointerId id = 0;
    Vec2 position;  ///< pixels, y down from the screen's top left
};

class PointerRouter {
public:
    /// Routes to the UI of `engine`'s scenes on a screen of `screen` pixels.
    explicit PointerRouter(Engine& engine, ScreenSize screen = {});
    /// Lets go of the buttons its pointers press, without sending them anything.
    ~PointerRouter();
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    /// The screen the UI is laid out for; pointers already down keep what they pressed.
    void SetScreenSize(ScreenSize screen) { m_screen = screen; }
    ScreenSize GetScreenSize() const { return m_screen; }

    /// Routes one event (see the top of this file). Not from inside a handler it runs.
    void Route(const PointerEvent& event);
    void Down(PointerId id, Vec2 position) { Route({PointerPhase::Down, id, position}); }
    void Move(PointerId id, Vec2 position) { Route({PointerPhase::Move, id, position}); }
    void Up(PointerId id, Vec2 position) { Route({PointerPhase::Up, id, position}); }
    /// Every pointer lets go as if lifted over nothing (the app left the screen, the window lost
    /// its pointers): PointerUp to what each pressed, PointerExit, no clicks.
    void CancelAll();

    /// Whether the pointer is down now.
    bool IsDown(PointerId id) const;
    /// The element pointer `id` went down on, while it is down and that element exists.
    GameObject* PressedBy(PointerId id) const;
    /// The topmost raycast target at `position`, or nullptr. Valid during this frame only.
    GameObject* HitTest(Vec2 position) const;
    /// The element that would take a pointer's events at `position`, or nullptr.
    GameObject* ElementAt(Vec2 position) const;

private:
    struct Pointer {
        PointerId id = 0;
        bool down = false;
        Ref<GameObject> over;     ///< the element under it
        Ref<GameObject> pressed;  ///< the element it went down on, while down
    };
    struct Hit {
        GameObject* target = nullptr;
        const GameObject* canvas = nullptr;  ///< the root canvas object it is under
    };

    void Press(Pointer& pointer, GameObject* element);
    void Release(Pointer& pointer, GameObject* element);
    void Hover(Pointer& pointer, GameObject* element);
    Pointer& Track(PointerId id);
    bool IsTracked(PointerId id) const;
    void Forget(PointerId id);
    /// Brings the pressed look of the button on `element` in line with the pointers.
    void RefreshPressed(GameObject* element) const;

    Hit TopmostHit(Vec2 position) const;
    Hit FindInCanvases(GameObject& object, Vec2 position) const;

    Engine& m_engine;
    ScreenSize m_screen;
    std::vector<Pointer> m_pointers;
    bool m_routing = false;
};

}  // namespace rr
