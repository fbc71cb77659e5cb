/*
 * Turns the tags and state of a level's triggers into what is drawn for them: a marker, sprite
 * names, a lamp colour and a stop line position. MarkerOf gives the marker that LastsAfterUse and
 * MarkerSprite take, and the signal head follows ShowsRed. Nothing is stored here; state is read
 * from the game objects at each call, so a hidden trigger shows at once.
 */
#include "platform/render/WorldMarkers.hpp"

#include <array>
#include <utility>

#include "platform/engine/core/GameObject.hpp"
#include "platform/vehicle/SignalLamps.hpp"

namespace rr::render {
namespace {

// Tags are compared whole, so "Indi" does not catch "IndiOff" and the order is free. The spellings
// must match the tags in the levels exactly.
constexpr std::array<std::pair<std::string_view, Marker>, 7> kMarkers{{
    {"Indi", Marker::Indicator},
    {"IndiOff", Marker::IndicatorOff},
    {"IndiCheck", Marker::IndicatorCheck},
    {"Diversion", Marker::Diversion},
    {"Trafficsignal", Marker::TrafficSignal},
    {"Pedestrain", Marker::Crossing},
    {"Com", Marker::Finish},
}};

constexpr std::string_view kIndicatorOffTag = "IndiOff";

/// A rule hid the trigger: the car has reached it.
bool Used(const GameObject& trigger) {
    return !trigger.ActiveSelf();
}

}  // namespace

Marker MarkerOf(std::string_view tag) {
    for (const auto& [name, marker] : kMarkers)
        if (name == tag) return marker;
    return Marker::None;
}

bool LastsAfterUse(Marker marker) {
    return marker == Marker::TrafficSignal || marker == Marker::Crossing || marker == Marker::Finish;
}

bool IsObstacleTag(std::string_view tag) {
    return tag == "DL" || tag == "fail";
}

// Covers the same two tags as IsObstacleTag; an obstacle tag added there has no ring until it is
// added here.
std::string_view HaloSprite(std::string_view tag) {
    if (tag == "DL") return "halo-warning";
    if (tag == "fail") return "halo-danger";
    return {};
}

std::string_view MarkerSprite(Marker marker, const GameObject& trigger) {
    switch (marker) {
        case Marker::Indicator:
            return TurnsRight(trigger) ? "marker-indicator-right" : "marker-indicator-left";
        case Marker::IndicatorOff:
            return "marker-indicator-off";
        case Marker::IndicatorCheck:
            return "marker-check";
        case Marker::Diversion:
            return "diversion-sign";
        case Marker::TrafficSignal:
            return "stop-line";
        case Marker::Crossing:
            return "zebra-crossing";
        case Marker::Finish:
            return "finish-line";
        case Marker::None:
            break;
    }
    return {};
}

bool ShowsRed(const GameObject& trigger) {
    const bool reached = Used(trigger);
    if (const SignalLamps* lamps = trigger.GetComponent<SignalLamps>())
        return lamps->Shown(reached) == SignalLamps::Aspect::Red;
    // Without lamps the trigger itself is the state: red while active, green once hidden.
    return !reached;
}

std::string_view SignalHeadSprite(const GameObject& trigger) {
    return ShowsRed(trigger) ? "signal-red" : "signal-green";
}

Vec2 StopLineCentre(const GameObject& trigger) {
    if (const SignalLamps* lamps = trigger.GetComponent<SignalLamps>()) return lamps->StopLineCentre();
    return trigger.Position();
}

// Walks the level's children in order, so the order of points in the level matters: "IndiOff"
// points before the indicator are ignored and the first one after it decides.
bool TurnsRight(const GameObject& indicator) {
    const GameObject* level = indicator.Parent();
    if (!level) return true;
    bool after = false;
    for (std::size_t i = 0; i < level->ChildCount(); ++i) {
        const GameObject& point = *level->Child(i);
        if (&point == &indicator) {
            after = true;
            continue;
        }
        if (!after || !point.CompareTag(kIndicatorOffTag)) continue;
        // Right of a heading of `rotation` degrees (0 faces +y) is +x turned by it.
        const Vec2 right = Rotated({1.0f, 0.0f}, indicator.Rotation());
        const Vec2 to = point.Position() - indicator.Position();
        // The sign of the dot product gives the side. At rotation 0 `right` is (1, 0), so a point
        // at (5, 20) from the indicator gives 5, right, and one at (-5, 20) gives -5, left.
        // Straight ahead gives 0 and counts as right.
        return to.x * right.x + to.y * right.y >= 0.0f;
    }
    return true;
}

}  // namespace rr::render
