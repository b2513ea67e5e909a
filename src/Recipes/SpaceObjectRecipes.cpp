/*
 * Builds a meteor and two background objects as entities. Each builder opens a Recipe, attaches
 * components, hands over a node and returns the id. The meteor carries a physics body and
 * assembles its node tree here; the car and the planet have no body, take their nodes from cached
 * scene files and scroll at a fraction of the camera's speed. Chance decides which way those two
 * face, while an animation component plays their timelines.
 */
#include "Recipes/SpaceObjectRecipes.h"

#include "Base/Random.h"
#include "Components/Monsters/SpaceMeteor.h"
#include "Components/Platforms/SplashSprites.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/Recipe.h"
#include "Game/AnimationComponents.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Resources/ThemedFrames.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include <numbers>

namespace kz2 {
namespace {

constexpr float MeteorFrameSeconds = 0.04f;
// With three frames of 0.04 s one loop lasts 0.12 s, so 100000 loops run for about 12000 s, over
// three hours.
constexpr unsigned MeteorLoops = 100000;
constexpr eng::Vec2 MeteorAnchor {0.5f, 0.0f}; // its head, where it strikes
constexpr float CarScrollFactor = 0.1f; // of the camera's scroll: it is far away
constexpr float CarVisibilityOffset = 270.0f; // points
constexpr float CarTiltScale = 0.25f; // of a draw within a quarter turn, taken as degrees
constexpr const char* CarTimeline = "spacecar-ufo"; // both cars share their timeline ids
constexpr float PlanetScrollFactor = 0.25f;
constexpr float PlanetVisibilityOffset = 135.0f; // points
constexpr float PlanetLeastInset = 130.0f; // points from the screen's side
constexpr float PlanetInsetSpread = 120.0f;
constexpr float PlanetAbove = 300.0f; // points above the top of the screen
constexpr float DesignWidth = 640.0f; // points
constexpr int MirrorBelow = 50; // of draws 0 to 100

// Faces left or right at random, as the draws of the car and the planet do.
void mirrorAtRandom(eng::Node* node)
{
    // Draws 0 to 49 mirror the node and 50 upwards leave it. Both axes are set outright, so a
    // scale given to the node before this call is replaced.
    node->setScale(eng::randomInt(0, 100) < MirrorBelow ? -1.0f : 1.0f, 1.0f);
}

} // namespace

EntityId createSpaceMeteorEntity()
{
    Recipe meteor(EntityType::SpaceMeteor, EntityClass::SceneObject, EntityLayer::Monsters);
    meteor.scrollable();
    meteor.attach<ConstantTrajectoryProjectileBehaviorComponent>();
    meteor.visibilityFromShape(shapes::meteorVisibility);
    meteor.attach<SpaceMeteorComponent>();
    // The pointer is kept because the body gets its node at the end, once the rock sprite exists.
    PhysicsComponent* body = meteor.body(shapes::meteorCollision, CollisionType::Dynamic);
    eng::Node* root = eng::Node::create();
    eng::Node* holder = eng::Node::create();
    holder->setName(SpaceMeteorComponent::MeteorNodeName);
    root->addChild(holder);
    meteor.holdNode(root);
    const std::vector<eng::SpriteFrame*> frames = themedFrameSeries("meteor/{}.png", 1, 3);
    // `front()` on an empty vector is undefined, so without frames the meteor is returned early:
    // its holder stays empty and its body is not tied to a rock.
    if (frames.empty()) {
        return meteor.id();
    }
    eng::Sprite* rock = eng::Sprite::createWithSpriteFrame(frames.front());
    rock->setAnchorPoint(MeteorAnchor);
    runFrameLoop(rock, frames, MeteorFrameSeconds, MeteorLoops);
    holder->addChild(rock);
    // The body follows the rock itself, the innermost node, and not the root.
    body->setNode(rock);
    return meteor.id();
}

EntityId createSpaceCarEntity(bool ufo, float topOffset)
{
    Recipe car(EntityType::SpaceCar, EntityClass::Background, EntityLayer::Background);
    car.attach<ScrollableComponent>()->setSpeedFactor(CarScrollFactor);
    eng::Node* node = SceneFileCache::getInstance().createNode(ufo ? "spacecar-ufo" : "spacecar");
    mirrorAtRandom(node);
    // The draw lies within ±0.785, so after scaling the tilt stays within about ±0.196.
    node->setRotation(
        eng::randomReal(-std::numbers::pi_v<float> / 4.0f, std::numbers::pi_v<float> / 4.0f) * CarTiltScale);
    auto* visibility = car.visibility(CarVisibilityOffset);
    visibility->setReferenceNode(node, false);
    car.holdNode(node);
    auto* drive = car.attach<PlayOnceAnimationComponent>();
    drive->timelineFileName = CarTimeline;
    drive->animationName = "animation0";
    drive->remainingPlays = 1;
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // The start is the middle of the screen's width. With a visible height of 960 and a
    // `topOffset` of 200, y is 760.
    node->setPosition({visible.width * 0.5f, visible.height - topOffset});
    return car.id();
}

EntityId createSpaceMarsWithRocketEntity()
{
    Recipe planet(EntityType::SpaceMarsWithRocket, EntityClass::Background, EntityLayer::Background);
    planet.attach<ScrollableComponent>()->setSpeedFactor(PlanetScrollFactor);
    eng::Node* node = SceneFileCache::getInstance().createNode("marsrocket");
    mirrorAtRandom(node);
    planet.visibility(PlanetVisibilityOffset)->setReferenceNode(node, false);
    planet.holdNode(node);
    auto* rotation = planet.attach<PlayLoopAnimationComponent>();
    rotation->timelineFileName = "marsrocket";
    rotation->animationName = "rotation";
    // The inset falls between 130 and 250 points. On the design width of 640 the planet therefore
    // stands at x 130 to 250 on the left or 390 to 510 on the right, never in the middle. The side
    // has its own draw, independent of the mirroring.
    const float inset = PlanetLeastInset + PlanetInsetSpread * eng::randomReal(0.0f, 1.0f);
    const float x = eng::randomInt(0, 100) < MirrorBelow ? inset : DesignWidth - inset;
    node->setPosition({x, eng::Director::getInstance()->getVisibleSize().height + PlanetAbove});
    return planet.id();
}

} // namespace kz2
