#pragma once
// How the rule points of a level show on the road. A level marks its rules with trigger volumes
// tagged by rule (the tags the player's rule checks read); each is drawn with its marker sprite
// over the trigger's box. Obstacles ("DL" warns, "fail" costs a life) are drawn by their own
// images, above the markers.
//
// A rule hides its trigger when the car reaches it. Prompts (indicator points, checks,
// diversions) go with it; road furniture stays while its level is shown: a traffic signal turns
// from red to green and a crossing's lamp from red to green once its trigger is hidden.

#include <string_view>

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

/// The sprite of `marker` on `trigger`: the indicator point shows the side of the turn ahead
/// (see TurnsRight), a signal its light, red until its trigger has been hidden.
std::string_view MarkerSprite(Marker marker, const GameObject& trigger);
/// The sprite of a crossing's lamp, red until its trigger has been hidden.
std::string_view CrossingLampSprite(const GameObject& trigger);

/// Whether the turn after indicator point `indicator` goes right: the next point after it in its
/// level where the indicators go off ("IndiOff") lies to the right of its heading. Without one,
/// right.
bool TurnsRight(const GameObject& indicator);

}  // namespace rr::render
