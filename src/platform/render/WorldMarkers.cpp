/*
 * Maps trigger tags to markers through one table and markers to sprite names, with the trigger's
 * own active flag choosing between red and green. The side an indicator point shows is worked out
 * from the order of the level's children and the place of the next switch-off point, so reordering
 * a level can change what is drawn.
 */
#include "platform/render/WorldMarkers.hpp"

#include <array>
#include <utility>

#include "platform/engine/GameObject.hpp"

namespace rr::render {
namespace {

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
    // Reads the object's own flag and not the hierarchy's, so hiding the whole level does not
    // count as use.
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
            return Used(trigger) ? "signal-green" : "signal-red";
        case Marker::Crossing:
            return "zebra-crossing";
        case Marker::Finish:
            return "finish-line";
        case Marker::None:
            break;
    }
    return {};
}

std::string_view CrossingLampSprite(const GameObject& trigger) {
    return Used(trigger) ? "signal-green" : "signal-red";
}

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
        // Switch-off points listed before the indicator belong to earlier turns; the first one
        // after it decides.
        if (!after || !point.CompareTag(kIndicatorOffTag)) continue;
        // Right of a heading of `rotation` degrees (0 faces +y) is +x turned by it.
        const Vec2 right = Rotated({1.0f, 0.0f}, indicator.Rotation());
        const Vec2 to = point.Position() - indicator.Position();
        // The sign of the dot product gives the side: at rotation 0, a point 3 m to the left gives
        // -3 and false, while one dead ahead gives 0 and counts as right.
        return to.x * right.x + to.y * right.y >= 0.0f;
    }
    return true;
}

}  // namespace rr::render
