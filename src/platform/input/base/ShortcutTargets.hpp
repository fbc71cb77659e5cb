#pragma once
// Where keys and pad buttons act: the topmost element carrying a KeyShortcut of an action, in the
// draw order pointer routing hits elements in (PointerRouter.hpp): the persistent scene's
// canvases over the active scene's, later roots over earlier ones, within a canvas later
// children over earlier ones and every child over its parent. Canvases that are off and objects
// not active in hierarchy are skipped; what covers an element does not matter, only which
// element carrying the action is drawn last.

#include "platform/input/base/KeyMap.hpp"

namespace rr {

class Engine;
class GameObject;
class KeyShortcut;

/// The topmost element that carries an enabled KeyShortcut of one of `actions` and has an
/// active and enabled Button or EventTrigger; nullptr when there is none. Valid this frame only.
GameObject* TopmostShortcutElement(Engine& engine, ActionSet actions);

/// The topmost on-screen steering wheel: an enabled KeyShortcut `steer` active in hierarchy.
KeyShortcut* TopmostSteeringWheel(Engine& engine);

/// What a key press does to an element: its Buttons click, its EventTriggers get PointerDown.
void PressElement(GameObject& element);
/// What the key's release does: its EventTriggers get PointerUp, then PointerClick, as for a
/// finger lifted where it went down.
void ReleaseElement(GameObject& element);
/// A press that ends without a release (its gamepad gone, the window's focus lost): PointerUp
/// only.
void CancelElement(GameObject& element);

}  // namespace rr
