/*
 * Assembles the copters, the leader of their formation, the things they drop and the markers that
 * spawn them. A create function opens a Recipe with a type, class and layer, attaches components,
 * shapes and bodies to it, and returns the id. The helpers in the unnamed namespace cover the
 * shared steps: centring the scene node, making a body and binding it to that node, tuning the
 * body, and adding the loop sound. A missing node or body is passed along as null and tested where
 * it is used. The last function registers the two spawners by key.
 */
#include "Factory/MiniCopterRecipes.h"

#include "Base/Random.h"
#include "Components/MiniCopters/MiniCopter.h"
#include "Components/MiniCopters/MiniCopterCollectibles.h"
#include "Components/MiniCopters/MiniCopterRoot.h"
#include "Components/MiniCopters/MiniCopterSpawner.h"
#include "Components/Platforms/EightCurveMovement.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/EntityFactory.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/SoundComponents.h"
#include "Render/Sprite.h"
#include "Scene/Node.h"
#include "Utils/SceneQueries.h"
#include "kz2/ShapeNames.h"

#include <box2d/box2d.h>
#include <fmt/format.h>

#include <numbers>

namespace kz2 {
namespace {

constexpr const char* LoopSound = "audio-ogg/monster/mo_minicopter_loop.ogg";
constexpr float LoopVolume = 1.0f;
constexpr float CopterGravityScale = 6.0f;
constexpr float CopterDamping = 1.0f; // linear and angular
// Points above a spawner's place at which it counts as gone: a marker without art leaves the scene as
// it passes the bottom edge, where the hero has long come within its reach.
constexpr float SpawnerVisibilityOffset = 0.0f;

// The scene's node, placed by its centre.
eng::Node* centredSceneNode(Recipe& recipe, const std::string& sceneName)
{
    eng::Node* node = recipe.sceneNode(sceneName.c_str());
    if (node) {
        // The anchor counts towards the position only once the ignore flag is off, so both calls
        // are needed to put the node's middle on its position.
        node->setIgnoreAnchorPointForPosition(false);
        node->setAnchorPoint({0.5f, 0.5f});
    }
    return node;
}

// A dynamic body that follows the entity's node, tuned after it is made.
b2Body* boundBody(Recipe& recipe, std::uint64_t shape, eng::Node* node, bool physicsDriven)
{
    // Each call attaches a further PhysicsComponent, so an entity can carry several bodies on one
    // node. Without a node the body is still made, but not bound here.
    PhysicsComponent* physics = recipe.attach<PhysicsComponent>();
    physics->configureForCollisions(shape, CollisionType::Dynamic, false, physicsDriven, false);
    if (node) {
        physics->setNode(node);
    }
    return physics->getBody();
}

// A null body is ignored, so callers can pass on the result of boundBody or getBody untested.
void tune(b2Body* body, float gravityScale, bool fixedRotation, float linearDamping, float angularDamping)
{
    if (body) {
        body->SetGravityScale(gravityScale);
        body->SetFixedRotation(fixedRotation);
        body->SetLinearDamping(linearDamping);
        body->SetAngularDamping(angularDamping);
    }
}

void loopSound(Recipe& recipe, bool onePerType)
{
    auto* loop = recipe.attach<AudioLoopComponent>();
    loop->setAudioFile(LoopSound, LoopVolume);
    loop->onePerType = onePerType;
}

EntityId createSpawner(std::int32_t mode)
{
    Recipe spawner(EntityType::MiniCoptersSpawn, EntityClass::SceneObject, EntityLayer::Background);
    // The mode is the one thing that differs between the two markers.
    spawner.attach<MiniCopterSpawnerComponent>()->mode = mode;
    spawner.scrollable();
    spawner.visibility(SpawnerVisibilityOffset);
    return spawner.id();
}

} // namespace

EntityId createMiniCopterRoot()
{
    Recipe root(EntityType::MiniCopterRoot, EntityClass::SceneObject, EntityLayer::Items);
    root.scrollable();
    root.attach<MiniCopterRootComponent>();
    // The root is given no sprite and no body, so its visibility box comes from a shape of its
    // own.
    root.visibilityFromShape(shapes::miniCopterRootVisibilityShape);
    return root.id();
}

EntityId createMiniCopter(std::int32_t kind)
{
    Recipe copter(EntityType::MiniCopter, EntityClass::SceneObject, EntityLayer::Items);
    // The kind goes into the scene name unchecked: kind 2 asks for "minicopter_2".
    eng::Node* node = centredSceneNode(copter, fmt::format("minicopter_{}", kind));
    copter.scrollable();
    copter.visibilityFromShape(shapes::minicopterCollisionVisibility);
    b2Body* body = boundBody(copter, shapes::minicopterCollisionVisibility, node, true);
    tune(body, CopterGravityScale, false, CopterDamping, CopterDamping);
    auto* behaviour = copter.attach<MiniCopterComponent>();
    behaviour->kind = kind;
    // The behaviour receives the same body pointer that was just tuned, which may be null, so the
    // body has to be made before this step.
    behaviour->body = body;
    if (!isEditorScene()) {
        loopSound(copter, false);
    }
    return copter.id();
}

EntityId createStaticMiniCopter()
{
    constexpr float BaseWidth = 8.0f, WidthSpread = 2.0f; // curve width parameter
    constexpr int Rolls = 100, ForwardRolls = 50;
    constexpr double BaseSpeed = 0.02, SpeedSpread = 0.02; // in eighths of a turn a frame
    Recipe copter(EntityType::MiniCopter, EntityClass::SceneObject, EntityLayer::Items);
    centredSceneNode(copter, "minicopter_1");
    auto* curve = copter.attach<EightCurveMovementComponent>();
    // The random part adds 0 to 2, so the width parameter lies between 8 and 10.
    curve->setWidthParameter(BaseWidth + WidthSpread * eng::randomReal(0.0f, 1.0f));
    const int roll = eng::randomInt(0, Rolls);
    // An eighth of a turn is pi/4 radians, so the speed runs from about 0.0157 to 0.0314 radians a
    // frame: a full turn takes between 400 and 200 frames.
    const double speed = (BaseSpeed + SpeedSpread * eng::randomReal(0.0f, 1.0f)) * (std::numbers::pi / 4);
    // A roll of 0 to 49 keeps the speed positive; from 50 upwards it is negated and the copter
    // flies the curve the other way round.
    curve->setSpeedParameter(static_cast<float>(roll < ForwardRolls ? speed : -speed));
    curve->_staticMoving = true;
    // Kind and body stay at the component's defaults, since this copter has no body and the curve
    // moves it.
    copter.attach<MiniCopterComponent>();
    loopSound(copter, true);
    return copter.id();
}

EntityId createMiniCopterCollectible(std::int32_t kind)
{
    Recipe item(EntityType::MiniCopterCollectible, EntityClass::Collectible, EntityLayer::Items);
    eng::Node* node = centredSceneNode(item, fmt::format("minicopter_bonus_{}", kind));
    item.scrollable();
    item.attach<MiniCopterCollectibleComponent>();
    item.visibilityFromShape(shapes::minicopterBonusCollision);
    // Two bodies share the node. This one has the sensor shape and is not physics-driven; the
    // solid one below is, and it alone gets gravity and damping.
    boundBody(item, shapes::minicopterBonusSensor, node, false);
    PhysicsComponent* solid = item.attach<PhysicsComponent>();
    solid->configureForCollisions(
        shapes::minicopterBonusCollision, CollisionType::Dynamic, false, true, false);
    tune(solid->getBody(), CopterGravityScale, false, CopterDamping, CopterDamping);
    // The solid body starts with its collisions off. This call needs the component itself, which
    // is why boundBody, returning just the body, is not used for it.
    solid->setCollisionsEnabled(false);
    if (node) {
        solid->setNode(node);
    }
    return item.id();
}

EntityId createSceneCoinCollectible(float linearDamping)
{
    constexpr float CoinAngularDamping = 1.0f;
    Recipe coin(EntityType::SceneCoin, EntityClass::SceneObject, EntityLayer::Items);
    coin.themedSprite("scene-coin.png");
    coin.scrollable();
    coin.attach<MiniCopterStarCollectibleComponent>();
    coin.visibilityFromShape(shapes::sceneCoinShape);
    eng::Node* sprite = coin.sprite();
    boundBody(coin, coinSensorShape(), sprite, false);
    // With a gravity scale of 0 the coin does not fall, and the caller's linear damping is what
    // slows it. The fixed rotation keeps it upright.
    tune(boundBody(coin, coinBodyShape(), sprite, true), 0.0f, true, linearDamping, CoinAngularDamping);
    return coin.id();
}

EntityId createMiniCoptersSpawn()
{
    return createSpawner(MiniCopterSpawnerComponent::Steady);
}

EntityId createSmartMiniCopterSpawn()
{
    return createSpawner(MiniCopterSpawnerComponent::Zigzag);
}

void addMiniCopterRows()
{
    // The map takes functions without arguments, so each mode has its own small wrapper around
    // createSpawner.
    EntityFactory::addEntryToMap("mc-silly", "original/minicopter/copter-1-a.png", createMiniCoptersSpawn);
    EntityFactory::addEntryToMap(
        "mc-smart", "original/minicopter/copter-2-a.png", createSmartMiniCopterSpawn);
}

} // namespace kz2
