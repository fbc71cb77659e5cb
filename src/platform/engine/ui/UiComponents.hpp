#pragma once
// The UI components scenes are made of. They hold UI data; the window front end draws them and
// the play scripts inspect them.

#include <map>
#include <string>
#include <vector>

#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/core/EventList.hpp"
#include "platform/engine/core/UiTypes.hpp"

namespace rr {

/// A UI element's rectangle on its canvas, in canvas units.
class RectTransform : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};  ///< 0..1 of the parent rectangle
    Vec2 position;            ///< offset from the anchor
    Vec2 sizeDelta{100, 100};

    static void Describe(TypeBuilder<RectTransform>& t);
};

/// The root of a UI hierarchy; scales its reference size to the screen.
class Canvas : public Component {
public:
    Vec2 referenceSize{1920, 1080};

    static void Describe(TypeBuilder<Canvas>& t);
};

class Text : public Component {
public:
    std::string text;
    int fontSize = 32;
    Color color;

    static void Describe(TypeBuilder<Text>& t);
};

/// A drawn shape: on a canvas it fills its rectangle; outside any canvas it is drawn on the ground
/// at its object's position and rotation.
class Image : public Component {
public:
    std::string sprite;  ///< the name of a drawn shape ("panel", "heart", ...)
    Color color;
    /// On the ground: width (x) and length (y) in metres. (0, 0) leaves it unset: the object's
    /// collider gives the size then. Not used on a canvas, where the rectangle is the size.
    Vec2 size;
    /// On the ground: the sprite is one tile of a pattern this many metres wide (x) and long (y),
    /// repeated across the size a whole number of times (the nearest to size / tile, at least
    /// once, each stretched a little to fill it exactly). (0, 0): the sprite covers it once.
    Vec2 tile;

    static void Describe(TypeBuilder<Image>& t);
};

/// A clickable element. A click runs `onClick` only while the button is active and interactable.
class Button : public Component {
public:
    bool interactable = true;
    EventList onClick;

    /// What a tap does; false (and nothing runs) when the button is hidden or not interactable.
    bool Click();

    /// Held down by a pointer that is still over it, so the renderer draws it pressed. Pointer
    /// routing keeps it (SetPressed is for routing only); hiding the button lets it go. Scripts
    /// read it as the read-only field `pressed`.
    bool IsPressed() const { return m_pressed; }
    void SetPressed(bool pressed) { m_pressed = pressed; }

    void OnDisable() override { m_pressed = false; }

    static void Describe(TypeBuilder<Button>& t);

private:
    bool m_pressed = false;
};

/// Calls by pointer event: the brake and steering controls react to press and release.
class EventTrigger : public Component {
public:
    struct Entry {
        std::string eventID;  ///< "PointerDown", "PointerUp", "PointerClick", "PointerEnter", "PointerExit"
        EventList callback;
    };
    std::vector<Entry> triggers;

    /// Runs the entries for `eventID`, while the trigger is active and enabled.
    void Send(const std::string& eventID);

    /// Held down: more "PointerDown"s than "PointerUp"s were sent to it (by fingers, the mouse or
    /// keys) since it was last enabled, so the renderer draws it pressed. Scripts read it as the
    /// read-only field `pressed`.
    bool IsPressed() const { return m_held > 0; }

    void OnDisable() override { m_held = 0; }

    static void Describe(TypeBuilder<EventTrigger>& t);

private:
    int m_held = 0;  // downs not yet matched by an up
};

/// Drives a UI animation from named bool parameters ("Gone", "Come").
class Animator : public Component {
public:
    std::map<std::string, bool> parameters;

    void SetBool(const std::string& name, bool value) { parameters[name] = value; }
    bool GetBool(const std::string& name) const;

    static void Describe(TypeBuilder<Animator>& t);
};

template <>
struct FieldCodec<EventTrigger::Entry> {
    static ReadResult Read(const Json& j, EventTrigger::Entry& out, const ReadContext& ctx);
    static FieldValue ToValue(const EventTrigger::Entry& e) { return {e.eventID}; }
};

template <>
struct FieldCodec<std::map<std::string, bool>> {
    static ReadResult Read(const Json& j, std::map<std::string, bool>& out, const ReadContext&);
    static FieldValue ToValue(const std::map<std::string, bool>& m);
};

}  // namespace rr
