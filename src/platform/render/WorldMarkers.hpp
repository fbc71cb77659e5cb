#pragma once
// How the rule points of a level show on the road. A level marks its rules with trigger volumes
// tagged by rule (the tags the player's rule checks read); each is drawn with its marker sprite
// over the trigger's box. Obstacles ("DL" warns, "fail" costs a life) are drawn by their own
// images, above the markers, each over a ring of its rule's colour that reads at phone size.
//
// A rule hides its trigger when the car reaches it. Prompts (indicator points, checks,
// diversions) go with it; road furniture stays while its level is shown. A traffic signal is a
// stop line across the road ahead of its trigger with a signal head beside it; a crossing is its
// zebra with a head beside it. Each head shows what the level's own lamp shows (SignalLamps):
// red, with its red lamp lit at the top, until the rule puts that lamp out; green, lit at the
// bottom, after.

#include <string_view>

#include "platform/engine/base/Math.hpp"

namespace rr {
class GameObject;
}

namespace rr::render {

enum class Marker {
    None,
    Indicator,       ///< "Indi": switch the indicator on for the turn ahead
    IndicatorOff,    ///< "IndiOff": the indicators go off after the turn
    IndicatorCheck,  ///< "IndiCheck": the indicators must be off here
    Diversion,       ///< "Diversion"
    TrafficSignal,   ///< "Trafficsignal": stop at the red light
    Crossing,        ///< "Pedestrain": a pedestrian crossing
    Finish,          ///< "Com": the level's finish
};

/// The marker of a trigger tagged `tag`; None for tags that mark no rule.
Marker MarkerOf(std::string_view tag);
/// Whether a marker stays drawn after its rule has hidden its trigger.
bool LastsAfterUse(Marker marker);
/// Whether objects tagged `tag` are obstacles of the rules (drawn above the markers).
bool IsObstacleTag(std::string_view tag);
/// The ring drawn under an obstacle tagged `tag`, amber for a warning ("DL"), red for one that
/// costs a life ("fail"); empty for other tags.
std::string_view HaloSprite(std::string_view tag);

/// The sprite of `marker` on `trigger`: the indicator point shows the side of the turn ahead
/// (see TurnsRight), a traffic signal its stop line.
std::string_view MarkerSprite(Marker marker, const GameObject& trigger);
/// Whether the signal or crossing of `trigger` holds the traffic now (see SignalLamps); without
/// lamps of its own, until its trigger has been hidden.
bool ShowsRed(const GameObject& trigger);
/// The sprite of the signal head beside a traffic signal or a crossing, by ShowsRed.
std::string_view SignalHeadSprite(const GameObject& trigger);
/// Where a traffic signal's stop line lies on the ground: its SignalLamps' stop line, else the
/// trigger itself.
Vec2 StopLineCentre(const GameObject& trigger);

/// Whether the turn after indicator point `indicator` goes right: the next point after it in its
/// level where the indicators go off ("IndiOff") lies to the right of its heading. Without one,
/// right.
bool TurnsRight(const GameObject& indicator);

}  // namespace rr::render
