#pragma once

#include "Core/EntityId.h"
#include "Core/Message.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kz2 {

class PhysicsComponent;

// Points per metre between node and body positions.
constexpr float PointsPerMetre = 32.0f;

// Where a contact is in its life, as the collision pass finds it.
enum ContactState : std::int32_t {
    ContactState_None = 0, // only in precise events
    ContactState_Begun = 1, // the fixtures started touching
    ContactState_Reported = 2, // the collision pass made an event of the contact
    ContactState_Ended = 3, // the fixtures stopped touching
};

// The result of a precise test.
enum ToiState : std::int32_t {
    ToiState_None = 0,
    ToiState_Overlapped = 1,
    ToiState_Touching = 2,
    ToiState_Separated = 3,
};

// One reported contact. Both sides are laid out alike (entity, class, type, shape hash of the side's
// component, collision order of that component) so that they can be exchanged as blocks.
struct CollisionEvent {
    EntityId entityA;
    std::int64_t classA = 0; // the entity's "class" property
    std::int64_t typeA = 0; // the entity's "type" property
    std::uint64_t shapeA = 0;
    std::int32_t orderA = 0;
    EntityId entityB;
    std::int64_t classB = 0;
    std::int64_t typeB = 0;
    std::uint64_t shapeB = 0;
    std::int32_t orderB = 0;
    std::uint8_t touching = 1;
    bool sensor = false;
    std::int32_t contactState = ContactState_None; // as found, before the pass marks it reported
    float restitution = 0.0f;
    std::int32_t toiState = ToiState_None;
    float toiTime = 0.0f; // fraction of the frame in [0, 1]

    void swapSides();
};

// The payload of `Msg_Collision`: the event, the same for both receivers, and the receiver's view of it.
struct MsgOnCollision : Payload<MsgOnCollision, "MsgOnCollision"> {
    CollisionEvent event;
    EntityId other;
    std::uint64_t otherShape = 0;
    std::uint64_t ownShape = 0;

    // The event as seen from `receiver`, one of its two entities.
    MsgOnCollision(const CollisionEvent& collision, EntityId receiver);
};

// Puts the side with the lower class first and sorts by the classes, then the collision orders.
void orderCollisionEvents(std::vector<CollisionEvent>& events);

// Contact states live in a table beside the world: contacts carry no data of their own. A contact
// is in the table from its first touch until it stops touching.
class ContactListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    std::int32_t getContactState(const b2Contact* contact) const;
    void setContactState(const b2Contact* contact, std::int32_t state);

private:
    std::unordered_map<const b2Contact*, std::int32_t> _states;
};

// Questions over the two sides of a touch.
bool hasPreciseContact(const PhysicsComponent& a, const PhysicsComponent& b);
bool hasSensorContact(const PhysicsComponent& a, const PhysicsComponent& b);
bool hasSensorContact(const b2Contact& contact);
bool IsPhysicsContact(const PhysicsComponent& a, const PhysicsComponent& b);

// A scene's physics world and its collision pass.
class CollisionSystem {
public:
    // World steps per frame; the rope pulley doubles it while it carries the hero fast.
    static inline int _numSteps = 1;

    CollisionSystem();
    virtual ~CollisionSystem();
    CollisionSystem(const CollisionSystem&) = delete;
    CollisionSystem& operator=(const CollisionSystem&) = delete;

    void makeCurrent();
    b2World& getWorld() { return _world; }
    const ContactListener& getContactListener() const { return _listener; }

    // Saves every body's placement as the start of the next precise sweep.
    static void preserveTransforms();
    // Places bodies at their nodes, steps the world by the frame's time, places simulated nodes at
    // their bodies and appends an event for every touching contact and precise hit.
    void evaluateCollisions(std::vector<CollisionEvent>& events, float deltaTime);
    // The same over the frame's time as the game clock measured it.
    void evaluateCollisions(std::vector<CollisionEvent>& events);
    void evaluateBulletTimeCollisions(std::vector<CollisionEvent>& events);
    // The time of impact of the own fixture against the other over the frame.
    void bulletTimeBeforeCollision(b2Fixture* own, b2Fixture* other, CollisionEvent& event) const;

    static void entityTransformToBodyTransform();
    static void bodyTransformToEntityTransform();

private:
    void collectContactEvents(std::vector<CollisionEvent>& events);

    b2World _world;
    ContactListener _listener;
};

// The world in which bodies and joints are made; null makes the default world (gravity (0, -10)
// m/s^2, made on first use and kept) active. Answers the world made active.
b2World* setActivePhysicsWorld(b2World* world);
b2World* getActivePhysicsWorld();
// The active world, making the default one active when none is.
b2World* setActivePhysicsWorldIfNone();

// Node rotations in degrees, clockwise; body angles in radians, counter-clockwise.
double nodeRotationToBodyAngle(double degrees);
double bodyAngleToNodeRotation(double radians);

} // namespace kz2
