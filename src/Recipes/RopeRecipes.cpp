/*
 * Lays ropes as chains of hinged physics segments and hangs a half moon on one. layRope puts
 * sprites along a direction, gives each a body and hinges it to the one before;
 * createRopeWithAngle fills in its layout from an angle. createHalfMoonOnRope then joins the first
 * segment to a static anchor and the moon to the last, and limits how far the moon can get from
 * the anchor.
 */
#include "Recipes/RopeRecipes.h"

#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/Recipe.h"
#include "Recipes/RopeJoints.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include <cmath>

namespace kz2 {
namespace {

constexpr const char* MoonRopeFrame = "rope.png";
constexpr float MoonRopeAngle = 3.1066861f; // radians: 178 degrees, rising and leaning right
constexpr float MoonRopeSlack = 2.0f; // points a segment adds to the rope's visibility
constexpr float MoonRopeGravityScale = 1.0f;
constexpr float MoonRopeDamping = 0.5f;
constexpr float MoonGravityScale = 3.0f;
constexpr float MoonAngularDamping = 0.7f;

// A segment's swinging body, following its sprite.
PhysicsComponent* segmentBody(Recipe& rope, eng::Sprite* sprite, float gravityScale, float damping)
{
    // Each segment is one more PhysicsComponent on the same rope entity, so the entity's id alone
    // cannot tell them apart. That is why layRope hands out component ids for the ends.
    auto* segment = rope.attach<PhysicsComponent>();
    segment->configureForCollisions(shapes::ropeSegmentShape, CollisionType::Dynamic, false, true, false);
    segment->setNode(sprite);
    if (b2Body* body = segment->getBody()) {
        body->SetGravityScale(gravityScale);
        body->SetFixedRotation(false);
        body->SetLinearDamping(damping);
        body->SetAngularDamping(damping);
    }
    return segment;
}

} // namespace

eng::Vec2 ropeDirection(float angle)
{
    // A unit vector: angle 0 gives (0, -1), straight down, and 3.1066861 gives about (0.035,
    // 0.999), almost straight up.
    return {std::sin(angle), -std::cos(angle)};
}

float ropeSegmentCentre(std::int32_t index, std::int32_t length)
{
    // Length 15 has a half of 7, so index 2 is centred at 7 + 30 = 37.
    const std::int32_t half = length / 2; // whole points, rounded down
    return static_cast<float>(half + index * length);
}

RopeSegments layRope(const RopeLayout& layout)
{
    Recipe rope(EntityType::Rope, layout.entityClass, layout.layer);
    eng::Node* node = eng::Node::create();
    rope.holdNode(node);
    RopeSegments made {rope.id(), {}, {}};
    const float halfLength = static_cast<float>(layout.length) / 2;
    b2Body* previous = nullptr;
    for (std::int32_t i = 0; i < layout.count; ++i) {
        eng::Sprite* sprite = resourceHelper::getSpriteForTheme(layout.frameName);
        if (!sprite) {
            // A missing frame leaves an empty sprite, so the segment's body still has a node to
            // follow.
            sprite = eng::Sprite::create();
        }
        const eng::Vec2 centre = layout.direction * ropeSegmentCentre(i, layout.length);
        sprite->setPosition(centre);
        node->addChild(sprite);
        PhysicsComponent* segment = segmentBody(rope, sprite, layout.gravityScale, layout.damping);
        placeBody(*segment, centre, layout.bodyAngle);
        b2Body* body = segment->getBody();
        if (i == 0) {
            made.firstSegment = segment->getComponentId();
        } else {
            // The hinge sits half a length before the centre, where two segments meet: with length
            // 16, segment 1 is centred at 24 and hinged at 16.
            joinAt(previous, body, layout.direction * (ropeSegmentCentre(i, layout.length) - halfLength));
        }
        // A rope of one segment reports it as the first only; its last id stays empty.
        if (i == layout.count - 1 && layout.count >= 2) {
            made.lastSegment = segment->getComponentId();
        }
        previous = body;
    }
    rope.visibility(layout.visibilityOffset);
    return made;
}

RopeSegments createRopeWithAngle(const char* frameName, std::int32_t count, std::int32_t length,
    float visibilityOffset, float angle, float gravityScale, float damping)
{
    // The values fill RopeLayout by position, so they must keep the order of its fields. The angle
    // serves twice, as direction and as body angle.
    return layRope({frameName, count, length, visibilityOffset, ropeDirection(angle), angle, gravityScale,
        damping, EntityClass::Effect, EntityLayer::Background});
}

EntityId createHalfMoon()
{
    Recipe moon(EntityType::HalfMoon, EntityClass::Effect, EntityLayer::Background);
    moon.themedSprite("moon-half.png");
    moon.visibilityFromShape(shapes::halfMoonShape);
    PhysicsComponent* body = moon.body(shapes::halfMoonShape, CollisionType::Dynamic, true, true);
    if (b2Body* physical = body->getBody()) {
        physical->SetGravityScale(MoonGravityScale);
        physical->SetFixedRotation(false);
        physical->SetAngularDamping(MoonAngularDamping);
    }
    const eng::Vec2 anchor = body->getShapeAnchorPoint();
    if (eng::Sprite* sprite = moon.sprite()) {
        sprite->setAnchorPoint(anchor);
    }
    return moon.id();
}

EntityId createHalfMoonOnRope(std::int32_t count, std::int32_t length)
{
    const float ropeLength = static_cast<float>(count * length); // points
    // Ten segments of 16 points make a rope of 160 points with a visibility offset of 160 + 2 * 10
    // = 180.
    const RopeSegments rope = createRopeWithAngle(MoonRopeFrame, count, length,
        ropeLength + MoonRopeSlack * static_cast<float>(count), MoonRopeAngle, MoonRopeGravityScale,
        MoonRopeDamping);
    eng::Node* ropeNode = Recipe(rope.rope).node();

    Recipe anchor(EntityType::HalfMoonOnRope, EntityClass::Effect, EntityLayer::Background);
    anchor.holdNode(eng::Node::create());
    PhysicsComponent* fixed = anchor.body(shapes::ropeSegmentShape, CollisionType::Static);
    fixed->setNode(ropeNode);
    b2Body* anchorBody = fixed->getBody();
    Entity::addChild(rope.rope, anchor.id());
    if (ropeNode) {
        // With the rope at the origin, its own points equal those that placeBody and the joints
        // take, so `end` below serves both node and body.
        ropeNode->setPosition(0, 0);
    }

    const EntityId moon = createHalfMoon();
    const eng::Vec2 end = ropeDirection(MoonRopeAngle) * ropeLength;
    eng::Node* moonNode = Recipe(moon).node();
    if (ropeNode && moonNode) {
        moonNode->setPosition(end);
        ropeNode->addChild(moonNode);
    }
    Entity::addChild(rope.rope, moon);
    auto* moonBody = Entity::getComponent<PhysicsComponent>(moon);
    placeBody(*moonBody, end, MoonRopeAngle);

    joinAt(anchorBody, bodyOf(rope.firstSegment), {});
    joinAt(moonBody->getBody(), bodyOf(rope.lastSegment), end);
    // A chain of hinges can stretch under load; this tie holds the moon's origin within the rope's
    // full length of the anchor.
    tieWithin(anchorBody, moonBody->getBody(), {}, ropeLength);
    return rope.rope;
}

} // namespace kz2
