#pragma once
// A road signal's state, read from the lamps that the level's rules switch, so that the signal on
// the road and the level's own lamps never disagree. It sits on the signal's trigger volume (the
// strip where an arriving car is slowed); the stop line lies `stopLine` metres ahead of it along
// its heading (rotation 0 faces +y), far enough that a car slowed at the strip halts before it.
//
// A signal the car has not reached yet shows red. Once reached (its rule hid the trigger), it is
// red while its red lamp is on and green after: the lamps' own flags decide, whatever panel they
// are drawn on.

#include "platform/engine/base/Math.hpp"
#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class SignalLamps : public Component {
public:
    enum class Aspect { Red, Green };

    /// The lamp that is on while the signal holds the traffic; unset: red until reached.
    Ref<GameObject> red;
    /// m from the object to its stop line, along its heading; 0 puts the line on the object.
    float stopLine = 0.0f;

    /// What the signal shows now; `reached`: the car has met its trigger.
    Aspect Shown(bool reached) const;
    /// The middle of the stop line on the ground.
    Vec2 StopLineCentre() const;

    /// Fields: `red`, `stopLine`.
    static void Describe(TypeBuilder<SignalLamps>& t);
};

}  // namespace rr
