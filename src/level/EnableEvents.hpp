#pragma once
// Runs an event list when its object is shown and another when it is hidden, so that a scene
// can bind what happens when an object appears: the level's end scene object stops the
// countdown this way when the finish shows it.

#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/core/EventList.hpp"

namespace rr {

class EnableEvents : public Component {
public:
    /// Runs each time the component becomes active and enabled (object shown, or enabled).
    EventList onEnable;
    /// Runs each time it stops being active and enabled, except when its scene unloads.
    EventList onDisable;

    void OnEnable() override { onEnable.Invoke(); }
    void OnDisable() override;

    /// Fields: `onEnable`, `onDisable`.
    static void Describe(TypeBuilder<EnableEvents>& t);
};

}  // namespace rr
