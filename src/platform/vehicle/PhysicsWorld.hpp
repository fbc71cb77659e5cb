#pragma once
// The vehicle package's physics: one Box2D world per scene, top-down (no gravity), stepped by the
// engine at its fixed rate of game time. Each FixedStep:
//
//   1. objects moved by code since the last step move their bodies (teleports keep velocity).
//      Only objects whose TransformVersion moved are read, and none when no transform was set
//      since the last step but by step 3's write-backs to objects without children
//   2. car controllers apply their drive, brake, grip and steering
//   3. every world steps once; dynamic bodies write their transforms back to their objects
//   4. the trigger and collision enters the step produced are delivered, in the order Box2D
//      found them, to objects that are still active: triggers to both objects (the moving one
//      first), collisions to both objects
//
// Box2D tests for new overlaps at the start of a step, so an enter arrives after the step that
// follows the first overlap: at most two steps (0.04 s of game time) after the shapes first meet.
//
// Box2D may not be changed while it steps, so its contact callback only records; hooks run after
// the step and may change anything. Worlds are made when the first physics component of a scene
// is enabled and dropped when the scene unloads (or loses its last body). Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/EngineServices.hpp"
#include "platform/engine/core/FixedStepSystem.hpp"

class b2Body;

namespace rr {

class CarController;
class GameObject;
class PhysicsComponent;
class Scene;

class PhysicsWorld final : public FixedStepSystem, public EngineService {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    /// Contacts recorded per world per step before the buffer has to grow.
    static constexpr std::size_t kContactCapacity = 256;

    /// The running engine's physics, made on first use. It registers itself with the engine as a
    /// fixed-step system when it makes its first world.
    static PhysicsWorld& Instance();
    /// The running engine's physics if it has been made, else nullptr (no engine, or it is going away).
    static PhysicsWorld* Existing();

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- bodies, for the physics components ------------------------------------------------
    /// Makes `member` part of its object's body, creating the body and the scene's world when
    /// needed, and brings the body in line. False (nothing made) while the object's scene is
    /// loading or unloading, or when no engine exists.
    bool Join(PhysicsComponent& member);
    /// Takes `member` out of its object's body; the body goes with its last member.
    void Leave(PhysicsComponent& member);
    /// The same for a member being freed: touches nothing but Box2D and this world's records.
    void Forget(PhysicsComponent& member);
    /// Brings the object's body in line with its physics components (enabled flags, shapes).
    void Refresh(GameObject& object);
    /// The object's body, or nullptr. Do not keep it past the frame.
    b2Body* FindBody(const GameObject& object) const;

    // --- vehicles --------------------------------------------------------------------------
    /// A controller gets BeforeStep/AfterStep around every step until it is removed.
    void AddController(CarController& controller);
    void RemoveController(CarController& controller);

    // --- the engine's side -----------------------------------------------------------------
    void FixedStep(float seconds) override;
    void OnSceneUnloading(Scene& scene) override;

    std::size_t WorldCount() const { return m_worlds.size(); }
    bool HasWorld(const Scene& scene) const;
    /// Steps taken since the process started.
    std::uint64_t StepCount() const { return m_steps; }

private:
    struct SceneWorld;
    struct BodyEntry;

    SceneWorld* FindWorld(const Scene& scene) const;
    SceneWorld& MakeWorld(Scene& scene);
    BodyEntry* FindEntry(const GameObject& object) const;
    BodyEntry& MakeEntry(GameObject& object, SceneWorld& world);
    void DestroyEntry(BodyEntry& entry);
    void SyncEntry(BodyEntry& entry);
    /// Takes `member` out of `entry`, destroying its shape; true when the entry then has none.
    bool RemoveMember(BodyEntry& entry, const PhysicsComponent& member);
    void DropWorld(SceneWorld& world);
    void DropEmptyWorlds();
    const std::vector<BodyEntry*>& MovingBodies(SceneWorld& world);
    /// `anyMoved`: some transform was set since m_syncedSets was taken.
    void PushTransforms(SceneWorld& world, bool anyMoved);
    void PullTransforms(SceneWorld& world);
    void Dispatch(SceneWorld& world);

    std::vector<std::unique_ptr<SceneWorld>> m_worlds;
    // By the object's InstanceId; each entry knows its world (an object moved to another scene
    // keeps its body in the old world until that world goes).
    std::unordered_map<std::uint64_t, std::unique_ptr<BodyEntry>> m_entries;
    std::vector<Ref<CarController>> m_controllers;  // unset slots are compacted after each step
    // Worlds forgotten while their contacts were being delivered; freed when the step is over.
    std::vector<std::unique_ptr<SceneWorld>> m_retired;
    bool m_stepping = false;
    std::uint64_t m_steps = 0;
    // GameObject::TransformSetCount() when every enabled body last matched its object's transform.
    std::uint64_t m_syncedSets = 0;
};

}  // namespace rr
