#pragma once
// Something the engine steps at the fixed physics rate (the vehicle package's physics world).

namespace rr {

class Scene;

class FixedStepSystem {
public:
    virtual ~FixedStepSystem() = default;
    /// One step of `seconds` of game time, then delivery of the trigger and collision enters it
    /// produced (never from inside the step itself).
    virtual void FixedStep(float seconds) = 0;
    /// The scene is about to be torn down; forget everything that belongs to it.
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

}  // namespace rr
