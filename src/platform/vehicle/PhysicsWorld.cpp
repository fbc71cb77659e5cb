#include "platform/vehicle/PhysicsWorld.hpp"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/Collider.hpp"
#include "platform/vehicle/Rigidbody.hpp"

namespace rr {
namespace {

constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
constexpr float kFriction = 0.3f;  // car body on wall or on another car

std::uint64_t KeyOf(const EngineObject& object) {
    const InstanceId id = object.Id();
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}

Collider* ColliderOf(b2Fixture& fixture) {
    return reinterpret_cast<Collider*>(fixture.GetUserData().pointer);
}

b2Fixture* CreateFixture(b2Body& body, Collider& collider, const ColliderShape& shape) {
    b2FixtureDef def;
    def.density = 1.0f;  // Rigidbody::mass then scales the mass to its value
    def.friction = kFriction;
    def.isSensor = shape.isTrigger;
    // The fixture lives only while its collider is live, so the pointer never outlives it.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    if (shape.kind == ColliderShape::Kind::Circle) {
        b2CircleShape circle;
        circle.m_p = ToB2(shape.offset);
        circle.m_radius = shape.radius;
        def.shape = &circle;
        return body.CreateFixture(&def);
    }
    b2PolygonShape box;
    box.SetAsBox(shape.size.x * 0.5f, shape.size.y * 0.5f, ToB2(shape.offset), 0.0f);
    def.shape = &box;
    return body.CreateFixture(&def);
}

}  // namespace

// A scene's Box2D world and the begin-contacts of its current step.
struct PhysicsWorld::SceneWorld final : b2ContactListener {
    struct ContactRecord {
        Ref<Collider> a;
        Ref<Collider> b;
        bool sensorA;
        bool sensorB;
    };

    explicit SceneWorld(Scene& s) : scene(&s), world(b2Vec2(0.0f, 0.0f)) {
        world.SetContactListener(this);
        // Cars wait at stop lines while trigger volumes appear around them; a sleeping body would
        // miss those overlaps. The bodies are few, so keeping them awake costs little.
        world.SetAllowSleeping(false);
        contacts.reserve(kContactCapacity);
    }
    SceneWorld(const SceneWorld&) = delete;
    SceneWorld& operator=(const SceneWorld&) = delete;

    // Inside Step: the world is locked, so only record.
    void BeginContact(b2Contact* contact) override {
        b2Fixture& fa = *contact->GetFixtureA();
        b2Fixture& fb = *contact->GetFixtureB();
        Collider* a = ColliderOf(fa);
        Collider* b = ColliderOf(fb);
        if (a && b) contacts.push_back({a, b, fa.IsSensor(), fb.IsSensor()});
    }

    Scene* scene;  // identity only: the engine tells us before a scene goes
    b2World world;
    std::vector<ContactRecord> contacts;
    // The enabled dynamic bodies in the world's body order, so that a step need not walk the
    // static ones. Bodies change type, enabled state or number only in SyncEntry and
    // DestroyEntry, which mark it stale; MovingBodies rebuilds it.
    std::vector<BodyEntry*> moving;
    bool movingStale = true;
    std::size_t entries = 0;
    bool dropped = false;  // forgotten while its contacts were being delivered
};

// The body of one object and the physics components that make it.
struct PhysicsWorld::BodyEntry {
    struct Member {
        Ref<PhysicsComponent> component;
        b2Fixture* fixture = nullptr;  // a live collider's shape on the body
        ColliderShape shape;           // what `fixture` was built from
    };

    std::uint64_t key = 0;
    Ref<GameObject> object;
    SceneWorld* world = nullptr;
    b2Body* body = nullptr;
    Ref<Rigidbody> rigidbody;  // the live one that makes the body dynamic
    std::vector<Member> members;
    // The object's transform as last exchanged with the body, and the object's TransformVersion
    // then: while the version stays, the transform has not moved and need not be read.
    Vec2 position;
    float rotation = 0.0f;
    std::uint64_t transformVersion = 0;
};

PhysicsWorld& PhysicsWorld::Instance() {
    return Engine::Current().Services().Get<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Existing() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Services().Find<PhysicsWorld>() : nullptr;
}

PhysicsWorld::PhysicsWorld() {
    m_controllers.reserve(16);
    m_retired.reserve(2);
}

PhysicsWorld::~PhysicsWorld() {
    if (Engine* engine = Engine::TryCurrent()) engine->RemoveFixedStepSystem(*this);
    m_entries.clear();
    m_worlds.clear();
    m_retired.clear();
}

// --- bodies ---------------------------------------------------------------------------------

bool PhysicsWorld::Join(PhysicsComponent& member) {
    GameObject& object = member.GetGameObject();
    Scene* scene = object.GetScene();
    if (!scene || scene->IsLoading() || !Engine::TryCurrent()) return false;
    BodyEntry* entry = FindEntry(object);
    if (!entry) {
        SceneWorld* world = FindWorld(*scene);
        entry = &MakeEntry(object, world ? *world : MakeWorld(*scene));
    }
    const auto same = [&](const BodyEntry::Member& m) { return m.component.Id() == member.Id(); };
    if (std::none_of(entry->members.begin(), entry->members.end(), same))
        entry->members.push_back({&member, nullptr, {}});
    SyncEntry(*entry);
    return true;
}

void PhysicsWorld::Leave(PhysicsComponent& member) {
    BodyEntry* entry = FindEntry(member.GetGameObject());
    if (!entry) return;
    if (RemoveMember(*entry, member))
        DestroyEntry(*entry);
    else
        SyncEntry(*entry);
}

void PhysicsWorld::Forget(PhysicsComponent& member) {
    BodyEntry* entry = FindEntry(member.GetGameObject());
    if (entry && RemoveMember(*entry, member)) DestroyEntry(*entry);
}

void PhysicsWorld::Refresh(GameObject& object) {
    if (BodyEntry* entry = FindEntry(object)) SyncEntry(*entry);
}

b2Body* PhysicsWorld::FindBody(const GameObject& object) const {
    const BodyEntry* entry = FindEntry(object);
    return entry ? entry->body : nullptr;
}

bool PhysicsWorld::HasWorld(const Scene& scene) const {
    return FindWorld(scene) != nullptr;
}

PhysicsWorld::SceneWorld* PhysicsWorld::FindWorld(const Scene& scene) const {
    for (const auto& world : m_worlds)
        if (world->scene == &scene) return world.get();
    return nullptr;
}

PhysicsWorld::SceneWorld& PhysicsWorld::MakeWorld(Scene& scene) {
    m_worlds.push_back(std::make_unique<SceneWorld>(scene));
    // Registering again is harmless.
    Engine::Current().AddFixedStepSystem(*this);
    return *m_worlds.back();
}

PhysicsWorld::BodyEntry* PhysicsWorld::FindEntry(const GameObject& object) const {
    auto it = m_entries.find(KeyOf(object));
    return it == m_entries.end() ? nullptr : it->second.get();
}

PhysicsWorld::BodyEntry& PhysicsWorld::MakeEntry(GameObject& object, SceneWorld& world) {
    auto entry = std::make_unique<BodyEntry>();
    entry->key = KeyOf(object);
    entry->object = object;
    entry->world = &world;
    entry->position = object.Position();
    entry->rotation = object.Rotation();
    entry->transformVersion = object.TransformVersion();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(entry->position);
    def.angle = entry->rotation * kDegToRad;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(entry.get());
    entry->body = world.world.CreateBody(&def);
    ++world.entries;
    BodyEntry& made = *entry;
    m_entries.emplace(made.key, std::move(entry));
    return made;
}

void PhysicsWorld::DestroyEntry(BodyEntry& entry) {
    SceneWorld& world = *entry.world;
    world.world.DestroyBody(entry.body);  // and its fixtures
    world.movingStale = true;
    --world.entries;
    m_entries.erase(entry.key);
    if (world.entries == 0 && !m_stepping) DropWorld(world);
}

bool PhysicsWorld::RemoveMember(BodyEntry& entry, const PhysicsComponent& member) {
    auto it = std::find_if(entry.members.begin(), entry.members.end(),
                           [&](const BodyEntry::Member& m) { return m.component.Id() == member.Id(); });
    if (it != entry.members.end()) {
        if (it->fixture) entry.body->DestroyFixture(it->fixture);
        entry.members.erase(it);
    }
    return entry.members.empty();
}

void PhysicsWorld::SyncEntry(BodyEntry& entry) {
    b2Body& body = *entry.body;
    if (entry.world->world.IsLocked()) {
        Log::Error("PhysicsWorld: a body cannot change during the physics step");
        return;
    }
    Rigidbody* rigidbody = nullptr;
    bool anyLive = false;
    for (const BodyEntry::Member& m : entry.members) {
        PhysicsComponent* c = m.component.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        anyLive = true;
        if (!rigidbody) rigidbody = dynamic_cast<Rigidbody*>(c);
    }
    for (BodyEntry::Member& m : entry.members) {
        auto* collider = dynamic_cast<Collider*>(m.component.Get());
        const bool live = collider && collider->IsActiveAndEnabled();
        const ColliderShape shape = live ? collider->Shape() : ColliderShape{};
        if (m.fixture && (!live || !(shape == m.shape))) {
            body.DestroyFixture(m.fixture);
            m.fixture = nullptr;
        }
        if (live && !m.fixture) {
            m.fixture = CreateFixture(body, *collider, shape);
            m.shape = shape;
        }
    }
    const b2BodyType type = rigidbody ? b2_dynamicBody : b2_staticBody;
    if (body.GetType() != type) body.SetType(type);
    entry.world->movingStale = true;
    entry.rigidbody = rigidbody;
    if (rigidbody) rigidbody->ApplySettings(body);  // new shapes reset Box2D's mass
    if (anyLive != body.IsEnabled()) {
        GameObject* object = entry.object.Get();
        if (anyLive && object) {
            // It may have moved while it was inactive.
            entry.position = object->Position();
            entry.rotation = object->Rotation();
            entry.transformVersion = object->TransformVersion();
            body.SetTransform(ToB2(entry.position), entry.rotation * kDegToRad);
        }
        body.SetEnabled(anyLive);
    }
}

void PhysicsWorld::DropWorld(SceneWorld& world) {
    std::erase_if(m_entries, [&](const auto& item) { return item.second->world == &world; });
    auto it =
        std::find_if(m_worlds.begin(), m_worlds.end(), [&](const auto& w) { return w.get() == &world; });
    if (it == m_worlds.end()) return;
    if (m_stepping) {
        world.dropped = true;
        m_retired.push_back(std::move(*it));
    }
    m_worlds.erase(it);
}

void PhysicsWorld::DropEmptyWorlds() {
    for (std::size_t i = m_worlds.size(); i-- > 0;)
        if (m_worlds[i]->entries == 0) DropWorld(*m_worlds[i]);
}

// --- vehicles -------------------------------------------------------------------------------

void PhysicsWorld::AddController(CarController& controller) {
    for (const Ref<CarController>& c : m_controllers)
        if (c.Id() == controller.Id()) return;
    m_controllers.push_back(controller);
}

void PhysicsWorld::RemoveController(CarController& controller) {
    // Reset, not erased: this may run while the controllers are being stepped.
    for (Ref<CarController>& c : m_controllers)
        if (c.Id() == controller.Id()) c.Reset();
}

// --- stepping -------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float seconds) {
    m_stepping = true;
    const bool anyMoved = GameObject::TransformSetCount() != m_syncedSets;
    for (std::size_t i = 0; i < m_worlds.size(); ++i) PushTransforms(*m_worlds[i], anyMoved);
    m_syncedSets = GameObject::TransformSetCount();  // every enabled body matches its object now
    for (std::size_t i = 0; i < m_controllers.size(); ++i)
        if (CarController* c = m_controllers[i].Get()) c->BeforeStep(seconds);
    for (std::size_t i = 0; i < m_worlds.size(); ++i) {
        m_worlds[i]->world.Step(seconds, kVelocityIterations, kPositionIterations);
        PullTransforms(*m_worlds[i]);
    }
    for (std::size_t i = 0; i < m_controllers.size(); ++i)
        if (CarController* c = m_controllers[i].Get()) c->AfterStep();
    ++m_steps;
    for (std::size_t i = 0; i < m_worlds.size(); ++i) Dispatch(*m_worlds[i]);
    m_stepping = false;
    m_retired.clear();
    DropEmptyWorlds();
    std::erase_if(m_controllers, [](const Ref<CarController>& c) { return !c; });
}

const std::vector<PhysicsWorld::BodyEntry*>& PhysicsWorld::MovingBodies(SceneWorld& world) {
    if (world.movingStale) {
        world.moving.clear();  // keeps its capacity: no allocation once the level is built
        for (b2Body* body = world.world.GetBodyList(); body; body = body->GetNext())
            if (body->IsEnabled() && body->GetType() == b2_dynamicBody)
                world.moving.push_back(reinterpret_cast<BodyEntry*>(body->GetUserData().pointer));
        world.movingStale = false;
    }
    return world.moving;
}

void PhysicsWorld::PushTransforms(SceneWorld& world, bool anyMoved) {
    if (!anyMoved) {
        // No transform was set anywhere: only the Rigidbodies' settings are left to read.
        for (BodyEntry* entry : MovingBodies(world))
            if (entry->object)
                if (Rigidbody* rigidbody = entry->rigidbody.Get()) rigidbody->ApplySettings(*entry->body);
        return;
    }
    for (b2Body* body = world.world.GetBodyList(); body; body = body->GetNext()) {
        if (!body->IsEnabled()) continue;
        BodyEntry& entry = *reinterpret_cast<BodyEntry*>(body->GetUserData().pointer);
        GameObject* object = entry.object.Get();
        if (!object) continue;
        if (body->GetType() == b2_dynamicBody)
            if (Rigidbody* rigidbody = entry.rigidbody.Get()) rigidbody->ApplySettings(*body);
        // Most bodies are walls, buildings and zones that nothing moves.
        const std::uint64_t version = object->TransformVersion();
        if (version == entry.transformVersion) continue;
        entry.transformVersion = version;
        const Vec2 position = object->Position();
        const float rotation = object->Rotation();
        // A set that left the transform as it was teleports nothing.
        if (position != entry.position || rotation != entry.rotation) {
            body->SetTransform(ToB2(position), rotation * kDegToRad);
            entry.position = position;
            entry.rotation = rotation;
        }
    }
}

void PhysicsWorld::PullTransforms(SceneWorld& world) {
    for (BodyEntry* entry : MovingBodies(world)) {
        GameObject* object = entry->object.Get();
        if (!object) continue;
        const bool inSync = GameObject::TransformSetCount() == m_syncedSets;
        const b2Vec2 p = entry->body->GetPosition();
        object->SetPosition({p.x, p.y});
        object->SetRotation(entry->body->GetAngle() * kRadToDeg);
        // Read back, so that a child's round trip through its parent's transform is no teleport.
        entry->position = object->Position();
        entry->rotation = object->Rotation();
        entry->transformVersion = object->TransformVersion();
        // This write-back moved no other body's object unless children hang from it.
        if (inSync && object->ChildCount() == 0) m_syncedSets = GameObject::TransformSetCount();
    }
}

void PhysicsWorld::Dispatch(SceneWorld& world) {
    enum class Kind { Trigger, Collision };
    const auto deliver = [](const Ref<Collider>& to, const Ref<Collider>& from, Kind kind) {
        // Looked up again for each delivery: the previous hook may have changed anything.
        Collider* target = to.Get();
        Collider* other = from.Get();
        if (!target || !other || !target->IsActiveAndEnabled() || !other->IsActiveAndEnabled()) return;
        GameObject& targetObject = target->GetGameObject();
        GameObject& otherObject = other->GetGameObject();
        if (targetObject.IsDestroyPending() || otherObject.IsDestroyPending()) return;
        if (kind == Kind::Trigger)
            targetObject.SendTriggerEnter(otherObject);
        else
            targetObject.SendCollisionEnter(otherObject);
    };
    // By index, and re-read: a hook may forget this world (its scene replaced).
    for (std::size_t i = 0; i < world.contacts.size() && !world.dropped; ++i) {
        const SceneWorld::ContactRecord contact = world.contacts[i];
        if (contact.sensorA || contact.sensorB) {
            // The moving object hears of the trigger first, then the trigger of it.
            const bool aIsZone = contact.sensorA && !contact.sensorB;
            const Ref<Collider>& mover = aIsZone ? contact.b : contact.a;
            const Ref<Collider>& zone = aIsZone ? contact.a : contact.b;
            deliver(mover, zone, Kind::Trigger);
            deliver(zone, mover, Kind::Trigger);
        } else {
            deliver(contact.a, contact.b, Kind::Collision);
            deliver(contact.b, contact.a, Kind::Collision);
        }
    }
    world.contacts.clear();
}

void PhysicsWorld::OnSceneUnloading(Scene& scene) {
    SceneWorld* world = FindWorld(scene);
    if (!world) return;
    // Objects moved out of the scene (DontDestroyOnLoad) keep a body: rebuilt in their new scene.
    std::vector<Ref<PhysicsComponent>> movers;
    for (const auto& [key, entry] : m_entries) {
        if (entry->world != world) continue;
        const GameObject* object = entry->object.Get();
        if (!object || object->GetScene() == &scene) continue;
        for (const BodyEntry::Member& m : entry->members) movers.push_back(m.component);
    }
    DropWorld(*world);
    for (const Ref<PhysicsComponent>& mover : movers)
        if (PhysicsComponent* c = mover.Get()) Join(*c);
}

}  // namespace rr
