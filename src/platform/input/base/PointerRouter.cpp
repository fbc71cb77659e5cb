/*
 * Turns pointer presses, moves and releases into enter, exit, down, up and click events on UI
 * elements. Route finds the element under the position by walking the scenes' hierarchies, topmost
 * first, then passes it to Press, Hover or Release, which update the pointer's entry in m_pointers
 * before sending the events that follow from it. A button's pressed look is worked out afresh from
 * all entries, so it has to be refreshed after an entry changes. Handlers run in the middle of
 * this, and m_routing keeps them from routing or cancelling pointers meanwhile.
 */
#include "platform/input/base/PointerRouter.hpp"

#include <algorithm>
#include <cassert>

#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr {
namespace {

// Tests only the component's own enabled flag, because TopmostTarget has already turned back at an
// inactive object.
bool IsRaycastTarget(const GameObject& object) {
    for (const auto& c : object.Components()) {
        const Component* component = c.get();
        if (component->IsEnabled() &&
            (dynamic_cast<const Image*>(component) || dynamic_cast<const Text*>(component) ||
             dynamic_cast<const Button*>(component) || dynamic_cast<const EventTrigger*>(component)))
            return true;
    }
    return false;
}

bool HandlesPointers(const GameObject& object) {
    for (const auto& c : object.Components())
        if ((dynamic_cast<const Button*>(c.get()) || dynamic_cast<const EventTrigger*>(c.get())) &&
            c->IsActiveAndEnabled())
            return true;
    return false;
}

/// The topmost raycast target at `position` in the hierarchy of `object`, whose rectangle is
/// `rect`: the reverse of draw order, later children first and every child before its parent.
/// Parents do not clip, so children outside their parent's rectangle are searched too.
GameObject* TopmostTarget(GameObject& object, const CanvasRect& rect, const CanvasLayout& layout,
                          Vec2 position) {
    if (!object.ActiveInHierarchy()) return nullptr;
    for (std::size_t i = object.ChildCount(); i-- > 0;) {
        GameObject& child = *object.Child(i);
        // A child's rectangle depends on its parent's, so the walk has to carry rect down with it.
        const CanvasRect childRect = CanvasLayout::Place(rect, child.GetComponent<RectTransform>());
        if (GameObject* hit = TopmostTarget(child, childRect, layout, position)) return hit;
    }
    return IsRaycastTarget(object) && layout.ToScreen(rect).Contains(position) ? &object : nullptr;
}

// Handlers may add components to the object they run on, so these loops index afresh each time
// rather than hold iterators. (Destroys wait for the end of the frame, so nothing is removed.)

void SendToTriggers(GameObject* element, const char* eventId) {
    if (!element) return;
    for (std::size_t i = 0; i < element->Components().size(); ++i)
        if (auto* trigger = dynamic_cast<EventTrigger*>(element->Components()[i].get()))
            trigger->Send(eventId);
}

void Click(GameObject& element) {
    for (std::size_t i = 0; i < element.Components().size(); ++i)
        if (auto* button = dynamic_cast<Button*>(element.Components()[i].get())) button->Click();
    SendToTriggers(&element, "PointerClick");
}

}  // namespace

PointerRouter::PointerRouter(Engine& engine, ScreenSize screen) : m_engine(engine), m_screen(screen) {}

PointerRouter::~PointerRouter() {
    // With the list emptied first, RefreshPressed finds no pointer holding a button, so each one
    // is shown released.
    std::vector<Pointer> pointers = std::move(m_pointers);
    m_pointers.clear();
    for (const Pointer& p : pointers) RefreshPressed(p.pressed.Get());
}

void PointerRouter::Route(const PointerEvent& event) {
    // A nested event could grow or shrink m_pointers while the outer call still holds a reference
    // into it. Where asserts are compiled out, the nested event is dropped.
    assert(!m_routing && "a pointer handler routed another pointer event");
    if (m_routing) return;
    m_routing = true;
    switch (event.phase) {
        case PointerPhase::Down: {
            Pointer& pointer = Track(event.id);
            if (pointer.down) Release(pointer, nullptr);  // a missed release: no click
            // Looked up after the release above, whose handlers may have changed what lies here.
            Press(pointer, ElementAt(event.position));
            break;
        }
        case PointerPhase::Move: {
            GameObject* element = ElementAt(event.position);
            // A pointer over nothing gets no new entry, but one that has an entry goes on, since
            // it may have an element to leave.
            if (!element && !IsTracked(event.id)) break;
            Pointer& pointer = Track(event.id);
            Hover(pointer, element);
            RefreshPressed(pointer.pressed.Get());
            break;
        }
        case PointerPhase::Up: {
            auto it = std::find_if(m_pointers.begin(), m_pointers.end(),
                                   [&](const Pointer& p) { return p.id == event.id; });
            // After CancelAll the finger's real lift arrives here without an entry and does
            // nothing.
            if (it == m_pointers.end()) break;
            Release(*it, ElementAt(event.position));
            Forget(event.id);
            break;
        }
    }
    m_routing = false;
}

void PointerRouter::CancelAll() {
    assert(!m_routing && "a pointer handler cancelled the pointers");
    if (m_routing) return;
    m_routing = true;
    for (Pointer& pointer : m_pointers) Release(pointer, nullptr);
    m_pointers.clear();
    m_routing = false;
}

bool PointerRouter::IsDown(PointerId id) const {
    return std::any_of(m_pointers.begin(), m_pointers.end(),
                       [&](const Pointer& p) { return p.id == id && p.down; });
}

GameObject* PointerRouter::PressedBy(PointerId id) const {
    for (const Pointer& p : m_pointers)
        if (p.id == id && p.down) return p.pressed.Get();
    return nullptr;
}

GameObject* PointerRouter::HitTest(Vec2 position) const {
    return TopmostHit(position).target;
}

GameObject* PointerRouter::ElementAt(Vec2 position) const {
    const Hit hit = TopmostHit(position);
    // Say a Text label inside a Button is hit: the label handles nothing, so the walk goes up and
    // returns the Button. The canvas object itself is still asked before the walk ends.
    for (GameObject* o = hit.target; o; o = o->Parent()) {
        if (HandlesPointers(*o)) return o;
        if (o == hit.canvas) break;
    }
    return nullptr;
}

void PointerRouter::Press(Pointer& pointer, GameObject* element) {
    // Hover comes first because RefreshPressed counts a pointer only while it is over the element
    // it pressed.
    Hover(pointer, element);
    pointer.down = true;
    pointer.pressed = element;
    RefreshPressed(element);
    SendToTriggers(element, "PointerDown");
}

void PointerRouter::Release(Pointer& pointer, GameObject* element) {
    GameObject* pressed = pointer.pressed.Get();
    const bool wasDown = pointer.down;
    // The entry is cleared before any event goes out, so the button already looks released when
    // its handlers run, unless another pointer still holds it.
    pointer.down = false;
    pointer.pressed.Reset();
    RefreshPressed(pressed);
    if (wasDown && pressed) {
        SendToTriggers(pressed, "PointerUp");
        // Pressed on one element and lifted over another, a pointer clicks neither.
        if (pressed == element) Click(*pressed);
    }
    Hover(pointer, nullptr);
}

void PointerRouter::Hover(Pointer& pointer, GameObject* element) {
    GameObject* left = pointer.over.Get();
    if (left == element) return;
    pointer.over = element;
    SendToTriggers(left, "PointerExit");
    SendToTriggers(element, "PointerEnter");
}

// The reference holds only until the list next grows or shrinks, as adding an entry may move the
// others.
PointerRouter::Pointer& PointerRouter::Track(PointerId id) {
    for (Pointer& p : m_pointers)
        if (p.id == id) return p;
    return m_pointers.emplace_back(Pointer{id, false, {}, {}});
}

bool PointerRouter::IsTracked(PointerId id) const {
    return std::any_of(m_pointers.begin(), m_pointers.end(), [&](const Pointer& p) { return p.id == id; });
}

void PointerRouter::Forget(PointerId id) {
    std::erase_if(m_pointers, [&](const Pointer& p) { return p.id == id; });
}

void PointerRouter::RefreshPressed(GameObject* element) const {
    if (!element) return;
    // With two fingers on one button, lifting the first leaves this true through the second, so
    // the button stays pressed.
    const bool held = std::any_of(m_pointers.begin(), m_pointers.end(), [&](const Pointer& p) {
        return p.down && p.pressed.Get() == element && p.over.Get() == element;
    });
    for (const auto& c : element->Components())
        if (auto* button = dynamic_cast<Button*>(c.get()))
            button->SetPressed(held && button->interactable && button->IsActiveAndEnabled());
}

PointerRouter::Hit PointerRouter::TopmostHit(Vec2 position) const {
    // Topmost first: the persistent scene's canvases over the active scene's, later roots over
    // earlier ones.
    Scene* const scenes[] = {&m_engine.PersistentScene(), m_engine.ActiveScene()};
    for (Scene* scene : scenes) {
        if (!scene) continue;
        const auto roots = scene->Roots();
        for (std::size_t i = roots.size(); i-- > 0;)
            if (const Hit hit = FindInCanvases(*roots[i], position); hit.target) return hit;
    }
    return {};
}

// Hands over to TopmostTarget at the first canvas on each path, so a canvas nested in another is
// laid out and hit as an ordinary object of the outer one. An enabled canvas with nothing under
// the position gives a null target, and the callers go on to the next.
PointerRouter::Hit PointerRouter::FindInCanvases(GameObject& object, Vec2 position) const {
    if (!object.ActiveInHierarchy()) return {};
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        if (!canvas->IsEnabled()) return {};  // a canvas that is off draws nothing
        const CanvasLayout layout(*canvas, m_screen);
        return {TopmostTarget(object, layout.Root(), layout, position), &object};
    }
    for (std::size_t i = object.ChildCount(); i-- > 0;)
        if (const Hit hit = FindInCanvases(*object.Child(i), position); hit.target) return hit;
    return {};
}

}  // namespace rr
