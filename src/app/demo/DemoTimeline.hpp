#pragma once
// The built-in demo's script: a routine that waits in game time and in real time, freezes and
// restores the game clock, shows and hides an object, calls an operation by name and ends the
// demo, logging each step.

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class DemoTimeline : public Component {
public:
    Ref<GameObject> panel;  ///< shown, then hidden again
    bool quitAtEnd = true;

    void Start() override;
    /// Called by name one second after the routine ends.
    void Finish();

    static void Describe(TypeBuilder<DemoTimeline>& t);

private:
    Routine Run();
};

}  // namespace rr
