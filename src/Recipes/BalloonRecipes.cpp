/*
 * Assembles balloons as physics entities, either free or tied to a host platform, along with the
 * token a burst balloon leaves. createBalloonOnRope does the longest job: it makes the balloon and
 * a string of segments, links them as nodes and as entities, places the bodies, joins knot, string
 * and balloon, and then hands the ids to a component on the host. Balloons share one letter
 * source, which is looked up at the moment a letter is wanted.
 */
#include "Recipes/BalloonRecipes.h"

#include "Base/Random.h"
#include "Components/Boosters/Balloons.h"
#include "Components/Platforms/PlatformRoped.h"
#include "Core/ComponentPool.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Recipes/RopeJoints.h"
#include "Recipes/RopeRecipes.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr float BalloonGravityScale = -7.0f; // against the world's gravity: it rises
constexpr float BalloonDamping = 0.75f;
constexpr float BonusGravityScale = 5.0f;
constexpr float BonusFriction = 100.0f;
constexpr eng::Vec2 Centre {0.5f, 0.5f};

// At 12 points a segment, a string of five is 60 points long and one of six is 72.
constexpr std::int32_t FewestSegments = 5, MostSegments = 6;
constexpr std::int32_t SegmentLength = 12; // points
constexpr float VisibilityPerSegment = 13.0f; // points: a segment and its slack
constexpr float StringAngle = 3.1415927f; // radians: the string rises from the platform
constexpr float StringGravityScale = 4.0f;
constexpr float StringDamping = 1.0f;
constexpr eng::Vec2 StringOrigin {60.0f, 52.0f}; // points in the host's sprite
constexpr eng::Vec2 KnotOnHost {0.0f, 21.0f}; // points above the host body's origin
constexpr float BalloonTilt = 6.2f; // degrees
constexpr const char* StringFrame = "balloon/string.png";
constexpr const char* KnotFrame = "balloon/string-wrap.png";

// Kept inside a function so that the object is built on first use, whatever the order in which
// other static objects start up.
std::function<std::string()>& letterSource()
{
    static std::function<std::string()> source;
    return source;
}

b2Body* dynamicBody(PhysicsComponent* physics, float gravityScale, bool fixedRotation)
{
    b2Body* body = physics->getBody();
    if (body) {
        body->SetGravityScale(gravityScale);
        body->SetFixedRotation(fixedRotation);
    }
    return body;
}

} // namespace

void setBalloonLetterSource(std::function<std::string()> source)
{
    letterSource() = std::move(source);
}

EntityId createBalloon()
{
    Recipe balloon(EntityType::Balloon, EntityClass::SceneObject, EntityLayer::Platforms);
    eng::Node* node = balloon.sceneNode("balloon");
    auto* behaviour = balloon.attach<BalloonComponent>();
    behaviour->setCollectibleRecipe(createBalloonCollectible);
    // The lambda reads the shared source on each call instead of copying it, so a source set after
    // this balloon was made still counts. With none set, the letter is an empty string.
    behaviour->setLetterSource([] { return letterSource() ? letterSource()() : std::string(); });
    // The height of the whole node tree becomes the visibility offset, which createBalloonOnRope
    // later reads back as the balloon's height; without a scene it is zero.
    balloon.visibility(node ? node->getCascadeBoundingBox().size.height : 0.0f);
    PhysicsComponent* physics = balloon.body(shapes::balloonShape, CollisionType::Dynamic, false, true);
    // Named, the node is placed in its parent's space: the balloon rides on its string.
    physics->setNode(node);
    if (b2Body* body = dynamicBody(physics, BalloonGravityScale, false)) {
        body->SetLinearDamping(BalloonDamping);
        body->SetAngularDamping(BalloonDamping);
    }
    // The anchor comes from the shape, so this waits until the body has been given one; it keeps
    // picture and body aligned.
    if (node) {
        node->setAnchorPoint(physics->getShapeAnchorPoint());
    }
    return balloon.id();
}

EntityId createBalloonCollectible()
{
    Recipe bonus(EntityType::BalloonCollectible, EntityClass::Collectible, EntityLayer::Items);
    if (eng::Node* node = bonus.sceneNode("balloon_bonus")) {
        node->setIgnoreAnchorPointForPosition(false);
        node->setAnchorPoint(Centre);
    }
    bonus.scrollable();
    bonus.attach<BalloonCollectibleComponent>();
    bonus.visibilityFromShape(shapes::balloonBonusShape);
    PhysicsComponent* physics = bonus.body(shapes::balloonBonusShape, CollisionType::Dynamic, false, true);
    if (b2Body* body = dynamicBody(physics, BonusGravityScale, true)) {
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            fixture->SetFriction(BonusFriction);
        }
    }
    return bonus.id();
}

EntityId createBalloonOnRope(EntityId host, bool wakeNow)
{
    const std::int32_t segments = eng::randomInt(FewestSegments, MostSegments);
    const EntityId balloon = createBalloon();
    const auto* balloonBox = Entity::getComponent<VisibilityComponent>(balloon);
    const float balloonHeight = balloonBox ? balloonBox->visibilityOffset() : 0.0f;
    const float stringLength = static_cast<float>(segments * SegmentLength);
    // The sum is cut down to whole points: a balloon 80.6 points high on five segments gives 80.6
    // + 65 = 145.6, so 145.
    const auto visibility
        = static_cast<float>(static_cast<std::int32_t>(balloonHeight + VisibilityPerSegment * segments));
    const RopeSegments string = createRopeWithAngle(
        StringFrame, segments, SegmentLength, visibility, StringAngle, StringGravityScale, StringDamping);
    // The string takes the same class and layer as the balloon it carries.
    Recipe(string.rope).setInteger(Key::Class, EntityClass::SceneObject);
    Recipe(string.rope).setInteger(Key::Layer, EntityLayer::Platforms);
    placeOnHostSprite(host, string.rope, StringOrigin);

    const eng::Vec2 top = ropeDirection(StringAngle) * stringLength;
    eng::Node* stringNode = Recipe(string.rope).node();
    eng::Node* balloonNode = Recipe(balloon).node();
    if (stringNode && balloonNode) {
        balloonNode->setPosition(top);
        stringNode->addChild(balloonNode);
    }
    Entity::addChild(string.rope, balloon);

    b2Body* knot = Recipe(host).body(shapes::balloonKnotShape, CollisionType::Static, true)->getBody();
    auto* balloonBody = Entity::getComponent<PhysicsComponent>(balloon);
    // Bodies go to their places before any joint is made, at the same points the joints then use,
    // so the ends start out where they are joined.
    placeBody(*balloonBody, top, static_cast<float>(nodeRotationToBodyAngle(BalloonTilt)));
    if (auto* first = ComponentAllocator<PhysicsComponent>::get(string.firstSegment)) {
        placeBody(*first, KnotOnHost, StringAngle);
    }
    joinAt(knot, bodyOf(string.firstSegment), KnotOnHost);
    joinAt(balloonBody->getBody(), bodyOf(string.lastSegment), top);
    // Besides the chain of segments, knot and balloon are tied directly, with the string's full
    // length passed as the limit.
    tieWithin(knot, balloonBody->getBody(), KnotOnHost, stringLength);

    auto* roped = Recipe(host).attach<PlatformRopedComponent>();
    roped->_knotFrameName = KnotFrame;
    roped->_tiedEntity = balloon;
    roped->_ropeEntity = string.rope;
    // The component must hold its frame name and both ids before it wakes, so a wake by hand comes
    // last.
    if (wakeNow) {
        roped->awake();
    }
    return string.rope;
}

EntityId createStaticPlatformWithBalloon()
{
    const EntityId platform = createStaticPlatform();
    createBalloonOnRope(platform, false);
    return platform;
}

} // namespace kz2
