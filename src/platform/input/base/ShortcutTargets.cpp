/*
 * Finds the element a key acts on by walking the scenes' object trees from the last drawn back to
 * the first, then plays the events of a press or its end on such an element. The search narrows in
 * three steps: Topmost goes through scenes and roots, TopmostUnder looks for a canvas, and
 * TopmostInCanvas tests objects with the predicate, so one walk serves both the shortcut and the
 * wheel lookup. The senders do not repeat the finders' tests: they act on whatever element the
 * caller passes.
 */
#include "platform/input/base/ShortcutTargets.hpp"

#include <cstddef>

#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/ui/KeyShortcut.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr {
namespace {

KeyShortcut* ShortcutOf(const GameObject& object, ActionSet actions) {
    // The first match in component order wins, so an element with several shortcuts yields the
    // earliest that is enabled and carries one of `actions`.
    for (const auto& c : object.Components())
        if (auto* shortcut = dynamic_cast<KeyShortcut*>(c.get());
            shortcut && shortcut->IsEnabled() && Has(actions, shortcut->key))
            return shortcut;
    return nullptr;
}

bool TakesPresses(const GameObject& object) {
    for (const auto& c : object.Components())
        if ((dynamic_cast<const Button*>(c.get()) || dynamic_cast<const EventTrigger*>(c.get())) &&
            c->IsActiveAndEnabled())
            return true;
    return false;
}

/// The topmost object under `object` (itself included) for which `accept` holds, in reverse draw
/// order; `object` lies inside an enabled canvas.
template <class Accept>
GameObject* TopmostInCanvas(GameObject& object, const Accept& accept) {
    if (!object.ActiveInHierarchy()) return nullptr;
    // The index is tested before it is decremented, so the unsigned counter stops cleanly: three
    // children are visited as 2, 1, 0, and with none the body does not run.
    for (std::size_t i = object.ChildCount(); i-- > 0;)
        if (GameObject* found = TopmostInCanvas(*object.Child(i), accept)) return found;
    // Asked only after the children have failed; asked first, it could return a panel in place of
    // the button drawn on it.
    return accept(object) ? &object : nullptr;
}

template <class Accept>
GameObject* TopmostUnder(GameObject& object, const Accept& accept) {
    if (!object.ActiveInHierarchy()) return nullptr;
    // The outermost canvas settles its branch: off, the whole branch is given up; on,
    // TopmostInCanvas takes over. Objects above a canvas are walked through but not tested
    // themselves.
    if (const Canvas* canvas = object.GetComponent<Canvas>())
        return canvas->IsEnabled() ? TopmostInCanvas(object, accept) : nullptr;
    for (std::size_t i = object.ChildCount(); i-- > 0;)
        if (GameObject* found = TopmostUnder(*object.Child(i), accept)) return found;
    return nullptr;
}

template <class Accept>
GameObject* Topmost(Engine& engine, const Accept& accept) {
    Scene* const scenes[] = {&engine.PersistentScene(), engine.ActiveScene()};
    for (Scene* scene : scenes) {
        if (!scene) continue;
        const auto roots = scene->Roots();
        for (std::size_t i = roots.size(); i-- > 0;)
            if (GameObject* found = TopmostUnder(*roots[i], accept)) return found;
    }
    return nullptr;
}

}  // namespace

GameObject* TopmostShortcutElement(Engine& engine, ActionSet actions) {
    return Topmost(engine,
                   [actions](const GameObject& o) { return ShortcutOf(o, actions) && TakesPresses(o); });
}

KeyShortcut* TopmostSteeringWheel(Engine& engine) {
    constexpr ActionSet kSteer = ActionBit(KeyAction::Steer);
    // The predicate only answers yes or no, so the shortcut is looked up again on the object
    // found. A wheel needs no Button or EventTrigger.
    GameObject* wheel = Topmost(engine, [](const GameObject& o) { return ShortcutOf(o, kSteer) != nullptr; });
    return wheel ? ShortcutOf(*wheel, kSteer) : nullptr;
}

// Handlers may add components to the element they run on, so these loops index afresh each time.

void PressElement(GameObject& element) {
    for (std::size_t i = 0; i < element.Components().size(); ++i) {
        Component* c = element.Components()[i].get();
        if (auto* button = dynamic_cast<Button*>(c)) button->Click();
        if (auto* trigger = dynamic_cast<EventTrigger*>(c)) trigger->Send("PointerDown");
    }
}

namespace {

void SendToTriggers(GameObject& element, const char* event) {
    for (std::size_t i = 0; i < element.Components().size(); ++i)
        if (auto* trigger = dynamic_cast<EventTrigger*>(element.Components()[i].get())) trigger->Send(event);
}

}  // namespace

void ReleaseElement(GameObject& element) {
    // Two full passes, so the element's triggers have heard PointerUp before the first
    // PointerClick goes out. Buttons get nothing here because PressElement has already clicked
    // them.
    SendToTriggers(element, "PointerUp");
    SendToTriggers(element, "PointerClick");
}

void CancelElement(GameObject& element) {
    SendToTriggers(element, "PointerUp");
}

}  // namespace rr
