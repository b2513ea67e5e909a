/*
 * Wraps the Box2D calls that place and join rope bodies, so that callers can work in points while
 * metres converts for the physics world. A null from bodyOf may go straight into joinAt or
 * tieWithin, which then make no joint.
 */
#include "Recipes/RopeJoints.h"

#include "Core/ComponentPool.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Scene/Node.h"

namespace kz2 {
namespace {

b2Vec2 metres(eng::Vec2 points)
{
    return {points.x / PointsPerMetre, points.y / PointsPerMetre};
}

} // namespace

void placeBody(PhysicsComponent& body, eng::Vec2 at, float angle)
{
    if (b2Body* physical = body.getBody()) {
        physical->SetTransform(metres(at), angle);
    }
    if (eng::Node* node = body.getEffectiveNode()) {
        node->setRotation(static_cast<float>(bodyAngleToNodeRotation(angle)));
    }
}

void joinAt(b2Body* a, b2Body* b, eng::Vec2 at)
{
    if (!a || !b) {
        return;
    }
    b2RevoluteJointDef hinge;
    // Initialize works out each body's local anchor from where the bodies stand now, so both must
    // be placed before they are joined.
    hinge.Initialize(a, b, metres(at));
    hinge.collideConnected = false;
    box2d::createJoint(hinge);
}

void tieWithin(b2Body* a, b2Body* b, eng::Vec2 anchorOnA, float maxLength)
{
    if (!a || !b) {
        return;
    }
    // A distance joint without a spring, free from zero up to its length: a rope.
    b2DistanceJointDef rope;
    rope.bodyA = a;
    rope.bodyB = b;
    rope.localAnchorA = metres(anchorOnA);
    rope.localAnchorB = b2Vec2_zero;
    rope.length = maxLength / PointsPerMetre;
    rope.minLength = 0.0f;
    rope.maxLength = rope.length;
    // Zero stiffness and damping leave only the length limits at work: b moves freely inside them
    // and is held at the upper one.
    rope.stiffness = 0.0f;
    rope.damping = 0.0f;
    rope.collideConnected = false;
    box2d::createJoint(rope);
}

b2Body* bodyOf(const ComponentId& physics)
{
    const PhysicsComponent* component = ComponentAllocator<PhysicsComponent>::get(physics);
    return component ? component->getBody() : nullptr;
}

} // namespace kz2
