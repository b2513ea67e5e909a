#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/Message.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Scene/Node.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>

namespace kz2 {

// The shape name hash that `Msg_Disable_Shape_Collisions` switches off.
struct MsgWithShape : Payload<MsgWithShape, "MsgWithShape"> {
    std::uint64_t shapeHash;

    MsgWithShape(std::int32_t messageId, std::uint64_t shape)
        : Payload(messageId)
        , shapeHash(shape)
    {
    }
};

// Gives an entity one body built from a named shape. The collision pass reads its flags and reports
// its contacts under its shape hash. The body's user data leads back to the component through a copy
// of its id, so the component may move in its pool.
class PhysicsComponent : public ComponentType<PhysicsComponent, "PhysicsComponent"> {
public:
    PhysicsComponent() = default;
    PhysicsComponent(PhysicsComponent&&) = default;
    PhysicsComponent& operator=(PhysicsComponent&&) = default;

    void configureForCollisions(
        std::uint64_t shapeHash, std::int32_t collisionType, bool precise, bool physicsDriven, bool bullet);
    void setCollisionsEnabled(bool enabled);
    void addCollisionsMask(std::uint16_t bits);
    void removeCollisionsMask(std::uint16_t bits);
    void setCollisionsCategory(std::uint16_t category);
    void setDensity(float density);
    void setSensor(bool sensor);
    bool isSensor() const { return _sensor; }
    void preserveTransform();
    // The first placement from the node is where the body starts, not a move from where it was made.
    void settleFirstPlacement();
    eng::Vec2 getShapeAnchorPoint() const;

    void handleMessage(Message& message) override;
    void destruct() override;
    // Takes the node of the entity's node component, when it has one, as the body's node.
    void evaluateCustomAction() override;

    b2Body* getBody() const { return _body; }
    std::uint64_t getShapeHash() const { return _shapeHash; }
    std::int32_t getCollisionType() const { return _collisionType; }
    std::int32_t getCollisionOrder() const { return _collisionOrder; }
    void setCollisionOrder(std::int32_t order) { _collisionOrder = order; }
    bool isPrecise() const { return _precise; }
    bool isPhysicsDriven() const { return _physicsDriven; }
    bool isMirrored() const { return _mirrored; }
    void setMirrored(bool mirrored) { _mirrored = mirrored; }
    bool keepsRotationWhenMirrored() const { return _keepRotationWhenMirrored; }
    void setKeepRotationWhenMirrored(bool keep) { _keepRotationWhenMirrored = keep; }
    const b2Transform& getPreviousTransform() const { return _previousTransform; }
    // The node that stands for the body; null means the entity's node.
    eng::Node* getNode() const { return _node.get(); }
    void setNode(eng::Node* node) { _node = node; }
    // Forgets the body once its world is gone with it.
    void forgetBody();
    // The node the body follows: the own node, else the entity's.
    eng::Node* getEffectiveNode() const;

private:
    template<class Change> void forEachFixture(Change change);

    bool _precise = false;
    bool _placed = false;
    bool _mirrored = false;
    bool _keepRotationWhenMirrored = false;
    bool _sensor = false;
    std::int32_t _collisionOrder = 0;
    std::uint64_t _shapeHash = 0;
    bool _physicsDriven = false;
    std::int32_t _collisionType = CollisionType::Static;
    b2Body* _body = nullptr;
    std::unique_ptr<ComponentId> _bodyOwner; // the body's user data points here
    b2Transform _previousTransform {b2Vec2_zero, b2Rot(0.0f)};
    eng::RefPtr<eng::Node> _node;
};

// The component whose body this is, or null when it no longer exists or the body has none.
PhysicsComponent* getPhysicsComponent(const b2Body* body);

// The game's flags word of a fixture, kept in the fixture's user data.
constexpr std::uint16_t PassThroughFlag = 0x1000;
std::uint16_t getFixtureFlags(const b2Fixture* fixture);
void setFixtureFlags(b2Fixture* fixture, std::uint16_t flags);
inline bool isPassThrough(const b2Fixture* fixture)
{
    return (getFixtureFlags(fixture) & PassThroughFlag) != 0;
}

// Bodies and joints of the active physics world.
namespace box2d {
b2Body* createBody(const b2BodyDef& definition);
// A body with the fixtures of the named shape, every one passed through when `passThrough` is set.
b2Body* createBody(const b2BodyDef& definition, std::uint64_t shapeHash, bool passThrough);
b2Joint* createJoint(const b2RevoluteJointDef& definition);
b2Joint* createJoint(const b2DistanceJointDef& definition);
b2Joint* createJoint(const b2GearJointDef& definition);
void destroyBody(b2Body* body);
void destroyJoint(b2Joint* joint);
} // namespace box2d

} // namespace kz2
