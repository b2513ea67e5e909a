/*
 * Builds the mountain's rock monsters, ropes and tied platforms, keeping Box2D bodies and scene
 * nodes side by side. Bodies are laid out in points around the origin, taken as the host's place,
 * while the matching nodes go into the host's sprite with its anchor added, so that the two
 * layouts agree. In a tied rig the bodies are put in place before they are joined, since a joint
 * is set up from where its bodies are. The entities are linked as parent and child as well, so the
 * returned one stands for the whole rig.
 */
#include "Recipes/MountainRecipes.h"

#include "Components/Monsters/StompReactions.h"
#include "Components/Monsters/StompingRock.h"
#include "Components/Platforms/AttachedPlatforms.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Core/Entity.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Game/SoundComponents.h"
#include "Recipes/ClimberRecipes.h"
#include "Recipes/RopeJoints.h"
#include "Recipes/SharedSteps.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include <box2d/box2d.h>

#include <vector>

namespace kz2 {
namespace {

constexpr const char* RopeFrame = "platforms/rope.png";
constexpr eng::Vec2 StompingRockPlace {60, 66}; // points in the host's sprite
constexpr eng::Vec2 RopeDirection {1, 0}; // mountain ropes are laid out to the right
constexpr float RopeGravityScale = 1.0f;
// A quarter of the world's gravity, against the full pull on the plain rope and the monster rock.
constexpr float StrongRopeGravityScale = 0.25f;
// Near the rock's left edge: the rope is laid out to the right and so meets the rock from the
// left.
constexpr eng::Vec2 MonsterRockAnchor {0.1f, 0.5f};
constexpr int RopeBehindPlatform = -1;
constexpr std::int32_t MonsterRopeSegments = 6;
constexpr std::int32_t MonsterRopeSpacing = 12; // points
constexpr std::int32_t RopeSlack = 2; // points a segment adds to the rope's visibility
constexpr eng::Vec2 PlatformStickAnchor {0.75f, 0.58f};
constexpr eng::Vec2 MovingStickAnchor {0.5f, 0.7f};
constexpr eng::Vec2 MovingStickPlace {30, 60};
constexpr eng::Vec2 StaticStickAnchor {0.35f, 0.7f};
constexpr eng::Vec2 StaticStickPlace {20, 60};
constexpr eng::Vec2 MovingCracksAnchor {0.5f, 0.5f};
constexpr eng::Vec2 StaticCracksAnchor {0.1f, 0.25f};
constexpr eng::Vec2 HostUnderBlue {-85, 18}; // points from the blue platform's origin
constexpr std::int32_t TiedRopeSegments = 15;
constexpr std::int32_t TiedRopeSpacing = 10; // points
constexpr float GlideSpeed = 2.0f; // points a reference frame

// Null when the entity has no physics component.
b2Body* firstBody(EntityId id)
{
    const auto* physics = Entity::getComponent<PhysicsComponent>(id);
    return physics ? physics->getBody() : nullptr;
}

eng::Node* hostSpriteNode(EntityId host)
{
    return entitySprite(host);
}

// The entity's node put into the host's sprite node at `position`, riding the host as its child.
void rideOnHost(EntityId host, EntityId rider, eng::Vec2 position, int zOrder = 0)
{
    eng::Node* node = entityNode(rider);
    eng::Node* hostNode = hostSpriteNode(host);
    // Without either node only the picture is left out; the riding component and the entity link
    // are still made.
    if (node && hostNode) {
        hostNode->addChild(node, zOrder);
        node->setPosition(position);
    }
    createComponent<PlatformChildObjectBehaviorComponent>(rider);
    Entity::addChild(host, rider);
}

// A child node's position counts from its parent's lower-left corner, so the host's own origin
// lies at its anchor in points. Adding this turns a place measured from the host into one inside
// its sprite.
eng::Vec2 hostAnchor(EntityId host)
{
    const eng::Node* node = hostSpriteNode(host);
    return node ? node->getAnchorPointInPoints() : eng::Vec2 {};
}

// Both kinds of rope are laid here and differ only in gravity scale; createStrongRope adds its
// ties afterwards.
RopeSegments mountainRope(
    std::int32_t count, std::int32_t spacing, std::int32_t visibilityOffset, float gravityScale)
{
    return layRope({RopeFrame, count, spacing, static_cast<float>(visibilityOffset), RopeDirection, 0.0f,
        gravityScale, 0.0f, EntityClass::SceneObject, EntityLayer::Platforms});
}

// A themed sprite, or an empty one, with its anchor, at a place in the parent.
eng::Sprite* addSprite(eng::Node* parent, const char* frameName, eng::Vec2 anchor, eng::Vec2 position)
{
    // A missing frame gives an empty sprite, so callers use the result without a check. With a
    // null parent, adding the sprite to the scene is left to the caller.
    eng::Sprite* sprite = resourceHelper::getSpriteForTheme(frameName);
    if (!sprite) {
        sprite = eng::Sprite::create();
    }
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    if (parent) {
        parent->addChild(sprite);
    }
    return sprite;
}

// What differs from stick to stick. The place is in points in the platform's sprite, and the one
// shape serves both the stick's body and its visibility.
struct StickParts {
    const char* frame;
    eng::Vec2 anchor;
    eng::Vec2 place;
    const char* cracks;
    eng::Vec2 cracksAnchor;
    std::uint64_t shape;
};

// A stick standing on the platform with its cracks under it: a body carrying a rope's end.
EntityId stickOn(EntityId platform, const StickParts& parts)
{
    Recipe stick(EntityType::MovingPlatformAttachedToRope, EntityClass::SceneObject, EntityLayer::Platforms);
    stick.visibilityFromShape(parts.shape);
    eng::Node* hostNode = hostSpriteNode(platform);
    // The cracks go into the platform first, so the stick added after them is drawn over them.
    // Their real place has to wait until the stick's sprite exists, as it depends on that sprite's
    // height.
    eng::Sprite* cracks = addSprite(hostNode, parts.cracks, parts.cracksAnchor, {});
    eng::Sprite* sprite = addSprite(nullptr, parts.frame, parts.anchor, parts.place);
    if (hostNode) {
        hostNode->addChild(sprite);
    }
    // The stick's lower edge. For a stick placed at (30, 60) with an anchor height of 0.7 and a
    // frame 50 points high, 60 - 35 puts the cracks at (30, 25).
    cracks->setPosition(parts.place - eng::Vec2 {0, sprite->getAnchorPointInPoints().y});
    stick.attach<SpriteComponent>()->setNode(sprite, false);
    // Forces and joints do not move a kinematic body, so the rope's pull cannot drag the stick off
    // its platform.
    stick.body(parts.shape, CollisionType::Kinematic, true, true);
    Entity::addChild(platform, stick.id());
    return stick.id();
}

} // namespace

EntityId createStompingRockMonster(EntityId host)
{
    Recipe rock(EntityType::StompingRockMonster, EntityClass::Monster, EntityLayer::Monsters);
    rock.themedSprite("stomping-rock-monster/rock-1.png");
    placeOnHostSprite(host, rock.id(), StompingRockPlace);
    rock.attach<PlatformChildObjectBehaviorComponent>();
    rock.monsterBody(shapes::stompingRockMonsterShape, rock.sprite());
    rock.visibilityFromShape(shapes::stompingRockMonsterVisibilityShape);
    standardMonsterHealth(rock);
    rock.attach<HeadBounceBehaviorComponent>();
    rock.attach<AudioNearbyComponent>();
    monsterShotDamage(rock);
    rock.attach<StompingRockMonsterBehavior>();
    return host;
}

EntityId createStompingRockMonsterOnStaticPlatform()
{
    return createStompingRockMonster(createStaticPlatform());
}

RopeSegments createRope(std::int32_t count, std::int32_t spacing, std::int32_t visibilityOffset)
{
    return mountainRope(count, spacing, visibilityOffset, RopeGravityScale);
}

RopeSegments createStrongRope(std::int32_t count, std::int32_t spacing, std::int32_t visibilityOffset)
{
    const RopeSegments rope = mountainRope(count, spacing, visibilityOffset, StrongRopeGravityScale);
    if (eng::Node* node = entityNode(rope.rope)) {
        node->setPosition(0, 0);
    }
    b2Body* previous = nullptr;
    // Each body is tied to the one before it in the component list, so that list has to run along
    // the rope. Fifteen segments make 14 tied pairs; the first pass has no previous body yet.
    for (const ComponentId& id : Entity::getComponentIds(rope.rope, PhysicsComponent::TypeId)) {
        b2Body* body = bodyOf(id);
        tieWithin(previous, body, {}, static_cast<float>(spacing));
        previous = body;
    }
    return rope;
}

// The rock comes out loose, without rope or host; attachMonsterRockToStick gives it its place, its
// joints and its RockAttachedToRope component.
EntityId createMonsterRock()
{
    Recipe rock(EntityType::MonsterRock, EntityClass::Monster, EntityLayer::Monsters);
    rock.themedSprite("monster-rock1.png");
    if (eng::Sprite* sprite = rock.sprite()) {
        sprite->setAnchorPoint(MonsterRockAnchor);
    }
    rock.visibilityFromShape(shapes::monsterRockShape);
    PhysicsComponent* physics = rock.body(shapes::monsterRockShape, CollisionType::Dynamic, true, true);
    if (b2Body* body = physics->getBody()) {
        body->SetGravityScale(RopeGravityScale);
        // Free to turn, so the rock can tilt as it swings.
        body->SetFixedRotation(false);
    }
    rock.setInteger(Key::HeadBounceShape, static_cast<std::int32_t>(shapes::monsterRockShape));
    standardMonsterHealth(rock);
    monsterShotDamage(rock);
    rock.attach<AudioNearbyComponent>();
    return rock.id();
}

EntityId attachMonsterRockToStick(EntityId host, std::int32_t count, std::int32_t spacing)
{
    const float length = static_cast<float>(count * spacing); // points
    // The visibility reaches past the rope's length by 2 points a segment: 6 segments 12 points
    // apart are 72 long and get 6 x (12 + 2) = 84.
    const RopeSegments rope = createRope(count, spacing, count * (spacing + RopeSlack));
    rideOnHost(host, rope.rope, hostAnchor(host), RopeBehindPlatform);
    const EntityId rock = createMonsterRock();
    rideOnHost(host, rock, hostAnchor(host) + eng::Vec2 {length, 0});
    auto* rockPhysics = Entity::getComponent<PhysicsComponent>(rock);
    // The line above placed only the node. The body goes to the rope's far end here, and must be
    // there before the joints below fix their anchors.
    placeBody(*rockPhysics, {length, 0}, 0.0f);
    b2Body* hostBody = firstBody(host);
    joinAt(hostBody, bodyOf(rope.firstSegment), {});
    joinAt(rockPhysics->getBody(), bodyOf(rope.lastSegment), {length, 0});
    // A chain of joints can stretch a little under load, so this tie also keeps the rock within
    // the rope's length of the host.
    tieWithin(hostBody, rockPhysics->getBody(), {}, length);
    createComponent<RockAttachedToRope>(rock)->setPhysicComponentId(rockPhysics->getComponentId());
    return host;
}

EntityId createRightStickWithMonsterRock()
{
    const EntityId host = createCrumblePlatformWithRocks(createStaticPlatform());
    return attachMonsterRockToStick(host, MonsterRopeSegments, MonsterRopeSpacing);
}

EntityId createPlatformWithStick()
{
    Recipe platform(EntityType::PlatformWithStick, EntityClass::SceneObject, EntityLayer::Monsters);
    platform.themedSprite("platforms/platform-with-stick.png");
    if (eng::Sprite* sprite = platform.sprite()) {
        // This point of the picture, right of the middle and a little above it, becomes the
        // platform's origin.
        sprite->setAnchorPoint(PlatformStickAnchor);
    }
    platform.visibilityFromShape(shapes::platformWithStickShape);
    platform.scrollable();
    platform.body(shapes::platformWithStickShape, CollisionType::Static, true);
    return platform.id();
}

// The blue platform becomes the root: it holds its own stick and the host, the host holds the
// static stick, and that stick holds the rope. Both sticks need their bodies before the rope can
// be joined to them, and the host moves under the blue platform only after the rope is tied.
EntityId createMovingPlatformAttachedToRope(EntityId host, std::int32_t count, std::int32_t spacing)
{
    const EntityId blue = createBlueStaticPlatform();
    const EntityId movingStick = stickOn(blue,
        {"platforms/stick.png", MovingStickAnchor, MovingStickPlace, "platforms/moving-cracks.png",
            MovingCracksAnchor, shapes::movingStickShape});
    const EntityId staticStick = stickOn(host,
        {"platforms/stick2.png", StaticStickAnchor, StaticStickPlace, "platforms/static-cracks.png",
            StaticCracksAnchor, shapes::staticStickShape});
    if (eng::Node* blueNode = entityNode(blue)) {
        blueNode->setPosition(0, 0);
    }
    const RopeSegments rope = createStrongRope(count, spacing, spacing / 2);
    eng::Node* ropeNode = entityNode(rope.rope);
    if (eng::Sprite* stick = entitySprite(staticStick); stick && ropeNode) {
        stick->addChild(ropeNode);
        // The rope starts at the static stick's own origin, which matches the joint at (0, 0)
        // below.
        ropeNode->setPosition(stick->getAnchorPointInPoints());
    }
    Entity::addChild(staticStick, rope.rope);
    joinAt(firstBody(staticStick), bodyOf(rope.firstSegment), {});
    if (b2Body* last = bodyOf(rope.lastSegment)) {
        // Box2D answers in metres, so the position is turned into points, and half a spacing
        // further right is the rope's end. With a spacing of 10, a last segment at 145 gives 150.
        const b2Vec2 end = last->GetPosition();
        const eng::Vec2 at = eng::Vec2 {end.x, end.y} * PointsPerMetre + eng::Vec2 {spacing * 0.5f, 0};
        // The stick's body has to reach the rope's end before the joint is made, or the joint
        // would keep the old gap between them.
        placeBody(*Entity::getComponent<PhysicsComponent>(movingStick), at, 0.0f);
        joinAt(last, firstBody(movingStick), at);
    }
    // The host is about to hang under the blue platform's node and move with it; scrolling of its
    // own would be added on top of that.
    Entity::removeComponent<ScrollableComponent>(host);
    eng::Node* hostNode = entityNode(host);
    if (eng::Node* blueNode = entityNode(blue); blueNode && hostNode) {
        // A node has one parent at a time, so the host leaves its old one first.
        hostNode->removeFromParent();
        blueNode->addChild(hostNode);
        hostNode->setPosition(HostUnderBlue);
    }
    Entity::addChild(blue, host);
    // The distance handed over is the rope's full length: 15 segments 10 points apart give 150.
    createComponent<AttachedPlatformsBehaviorComponent>(blue)->configure(
        host, static_cast<float>(count * spacing), GlideSpeed);
    return blue;
}

EntityId createMovingAttachedToStaticPlatform()
{
    return createMovingPlatformAttachedToRope(createStaticPlatform(), TiedRopeSegments, TiedRopeSpacing);
}

} // namespace kz2
