/*
 * Ties an entity to a Box2D body whose fixtures come from the shape cache, and offers free
 * functions to make and destroy bodies and joints. Configuration builds the body in the active
 * world and hangs a heap-held component id on it, which is how a lookup gets from a body back to
 * its component. The setters then walk the body's fixtures, so they do nothing until a body exists
 * and have to be repeated after a new configuration. Messages toggle a flag bit on the fixtures,
 * while destruction takes the body down before the id it points to.
 */
#include "Core/Physics/PhysicsComponent.h"

#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsShapeCache.h"

namespace kz2 {
namespace {

// Orders of a fresh component and of a configured one.
constexpr std::int32_t ConfiguredCollisionOrder = 2;

// Any value other than dynamic or kinematic yields a static body.
b2BodyType bodyTypeFor(std::int32_t collisionType)
{
    switch (collisionType) {
    case CollisionType::Dynamic:
        return b2_dynamicBody;
    case CollisionType::Kinematic:
        return b2_kinematicBody;
    default:
        return b2_staticBody;
    }
}

} // namespace

std::uint16_t getFixtureFlags(const b2Fixture* fixture)
{
    return static_cast<std::uint16_t>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

void setFixtureFlags(b2Fixture* fixture, std::uint16_t flags)
{
    // Overwrites the whole word, so a caller changing one bit has to read the flags first, as
    // setCollisionsEnabled does.
    fixture->GetUserData().pointer = flags;
}

PhysicsComponent* getPhysicsComponent(const b2Body* body)
{
    if (!body) {
        return nullptr;
    }
    const auto* owner
        = reinterpret_cast<const ComponentId*>(const_cast<b2Body*>(body)->GetUserData().pointer);
    if (!owner) {
        return nullptr;
    }
    // The id resolves only through the pool of PhysicsComponent, so the answer is one.
    return static_cast<PhysicsComponent*>(owner->resolve());
}

template<class Change> void PhysicsComponent::forEachFixture(Change change)
{
    if (!_body) {
        return;
    }
    for (b2Fixture* fixture = _body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        change(*fixture);
    }
}

// Must run outside a world step, because Box2D makes no bodies while the world is locked.
void PhysicsComponent::configureForCollisions(
    std::uint64_t shapeHash, std::int32_t collisionType, bool precise, bool physicsDriven, bool bullet)
{
    if (_body) {
        // A second configuration replaces the first body rather than leaking it.
        box2d::destroyBody(_body);
        _body = nullptr;
    }
    _shapeHash = shapeHash;
    _collisionType = collisionType;
    _precise = precise;
    _physicsDriven = physicsDriven;
    _collisionOrder = ConfiguredCollisionOrder;

    // The id sits on the heap so that its address survives a move of the component. Replacing it
    // frees the previous id, which is why the old body has to be gone by now.
    _bodyOwner = std::make_unique<ComponentId>(getComponentId());
    b2BodyDef definition;
    definition.type = bodyTypeFor(collisionType);
    // Box2D skips contacts whose bodies are all asleep or static, so a body that never sleeps
    // keeps its contacts updated.
    definition.allowSleep = false;
    definition.awake = true;
    definition.fixedRotation = true;
    definition.bullet = bullet;
    definition.enabled = true;
    definition.gravityScale = 0.0f;
    definition.userData.pointer = reinterpret_cast<std::uintptr_t>(_bodyOwner.get());
    _body = box2d::createBody(definition);
    physics::PhysicsShapeCache::getInstance().addFixturesToBody(_body, _shapeHash);
    forEachFixture([](b2Fixture& fixture) { setFixtureFlags(&fixture, 0); });
    _previousTransform = _body->GetTransform();
    _placed = false;
}

// Takes effect once per configuration, and the body must already stand at its node. A body made at
// the origin for a node at x = 320 points lands at 320 / 32 = 10 m; without this its first sweep
// would cover those 10 m.
void PhysicsComponent::settleFirstPlacement()
{
    if (_body && !_placed) {
        _previousTransform = _body->GetTransform();
        _placed = true;
    }
}

// Flips one bit and keeps the rest: 0x1003 becomes 0x0003 when enabled. The Box2D filter is
// untouched, so contacts still arise and whoever handles them has to check the flag.
void PhysicsComponent::setCollisionsEnabled(bool enabled)
{
    forEachFixture([enabled](b2Fixture& fixture) {
        const std::uint16_t flags = getFixtureFlags(&fixture);
        setFixtureFlags(&fixture,
            enabled ? static_cast<std::uint16_t>(flags & ~PassThroughFlag)
                    : static_cast<std::uint16_t>(flags | PassThroughFlag));
    });
}

void PhysicsComponent::addCollisionsMask(std::uint16_t bits)
{
    forEachFixture([bits](b2Fixture& fixture) {
        b2Filter filter = fixture.GetFilterData();
        filter.maskBits = static_cast<std::uint16_t>(filter.maskBits | bits);
        // Writing the filter back through the setter makes Box2D filter existing contacts again;
        // the copy alone changes nothing.
        fixture.SetFilterData(filter);
    });
}

void PhysicsComponent::removeCollisionsMask(std::uint16_t bits)
{
    forEachFixture([bits](b2Fixture& fixture) {
        b2Filter filter = fixture.GetFilterData();
        // For example, 0x0007 without 0x0002 leaves 0x0005. By Box2D's default rule both masks
        // must admit the other side, so clearing a bit on one side is enough to stop a pair.
        filter.maskBits = static_cast<std::uint16_t>(filter.maskBits & ~bits);
        fixture.SetFilterData(filter);
    });
}

void PhysicsComponent::setCollisionsCategory(std::uint16_t category)
{
    forEachFixture([category](b2Fixture& fixture) {
        b2Filter filter = fixture.GetFilterData();
        // Replaces the category instead of merging bits; the mask stays as it was.
        filter.categoryBits = category;
        fixture.SetFilterData(filter);
    });
}

void PhysicsComponent::setDensity(float density)
{
    forEachFixture([density](b2Fixture& fixture) { fixture.SetDensity(density); });
    if (_body) {
        // Box2D does not recompute a body's mass when a fixture's density changes, so it is
        // requested here, after all fixtures are updated.
        _body->ResetMassData();
    }
}

void PhysicsComponent::setSensor(bool sensor)
{
    // Without a body the request is dropped, not remembered, and isSensor keeps its old answer.
    if (!_body) {
        return;
    }
    _sensor = sensor;
    forEachFixture([sensor](b2Fixture& fixture) { fixture.SetSensor(sensor); });
}

void PhysicsComponent::preserveTransform()
{
    if (_body) {
        _previousTransform = _body->GetTransform();
    }
}

eng::Vec2 PhysicsComponent::getShapeAnchorPoint() const
{
    return physics::PhysicsShapeCache::getInstance().anchorPointForShape(_shapeHash);
}

void PhysicsComponent::forgetBody()
{
    // The world has already freed the body, so it must not be touched; a later destruct then finds
    // null and skips it.
    _body = nullptr;
}

eng::Node* PhysicsComponent::getEffectiveNode() const
{
    if (_node) {
        return _node.get();
    }
    const Transform* transform = Entity::getTransform(_owner);
    return transform ? transform->getNode() : nullptr;
}

void PhysicsComponent::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Disable_Shape_Collisions:
        // A bare id names no shape, so it switches nothing.
        if (const auto* shape = message.as<MsgWithShape>(); shape && shape->shapeHash == _shapeHash) {
            setCollisionsEnabled(false);
        }
        break;
    case Msg_Disable_Collisions:
        setCollisionsEnabled(false);
        break;
    case Msg_Enable_Collisions:
        setCollisionsEnabled(true);
        break;
    default:
        break;
    }
}

void PhysicsComponent::evaluateCustomAction()
{
    if (const auto* holder = Entity::getComponent<MonoNodeComponent>(_owner)) {
        _node = holder->getNode();
    }
}

void PhysicsComponent::destruct()
{
    if (_body) {
        // Destroying a body ends its touching contacts and calls the listener. With the pointer
        // cleared, a lookup during that call gets null instead of a component being torn down.
        _body->GetUserData().pointer = 0;
        box2d::destroyBody(_body);
        _body = nullptr;
    }
    _bodyOwner.reset();
    _node = nullptr;
}

namespace box2d {

b2Body* createBody(const b2BodyDef& definition)
{
    // The body belongs to the world active at this moment, so the right world has to be made
    // active beforehand.
    return setActivePhysicsWorldIfNone()->CreateBody(&definition);
}

b2Body* createBody(const b2BodyDef& definition, std::uint64_t shapeHash, bool passThrough)
{
    b2Body* body = createBody(definition);
    physics::PhysicsShapeCache::getInstance().addFixturesToBody(body, shapeHash);
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        setFixtureFlags(fixture, passThrough ? PassThroughFlag : 0);
    }
    return body;
}

b2Joint* createJoint(const b2RevoluteJointDef& definition)
{
    return setActivePhysicsWorldIfNone()->CreateJoint(&definition);
}

b2Joint* createJoint(const b2DistanceJointDef& definition)
{
    return setActivePhysicsWorldIfNone()->CreateJoint(&definition);
}

// Box2D's gear joint refers to two existing joints, so destroy the gear before either of them.
b2Joint* createJoint(const b2GearJointDef& definition)
{
    return setActivePhysicsWorldIfNone()->CreateJoint(&definition);
}

void destroyBody(b2Body* body)
{
    if (body) {
        // Asks the body for its world, since another one may be active by now. Box2D also destroys
        // the joints attached to the body, so pointers to them are dead afterwards.
        body->GetWorld()->DestroyBody(body);
    }
}

void destroyJoint(b2Joint* joint)
{
    if (joint) {
        joint->GetBodyA()->GetWorld()->DestroyJoint(joint);
    }
}

} // namespace box2d
} // namespace kz2
