/*
 * Builds the stone-age creatures and the rolling boulder, and registers builders under their keys.
 * A creature starts from a constant describing its scene and shapes; its scene is loaded, a body
 * is tied to one node of it, health and behaviours follow, and it is then hung on a host platform
 * if it has one. The builders without parameters create that host first and return it. The boulder
 * stands apart, with two physics bodies and no scene file.
 */
#include "Recipes/StoneageRecipes.h"

#include "Base/Report.h"
#include "Components/Monsters/Health.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Monsters/StoneageCreatures.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Core/Entity.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/SoundComponents.h"
#include "Recipes/SharedSteps.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include <box2d/box2d.h>
#include <fmt/format.h>

namespace kz2 {
namespace {

constexpr std::int32_t TRexHealth = 3;
constexpr float WheelGravityScale = 6.0f;

// One creature's scene, the node its body follows and its shapes.
struct Creature {
    std::int32_t type;
    const char* scene;
    const char* nodeName; // the instance's own name, which its component looks up
    const char* bodyNode;
    std::uint64_t body;
    std::uint64_t visibility;
};

// The body follows the node "head" and not the whole scene, so the collision shape moves with the
// animated head.
constexpr Creature Triceratops {EntityType::Triceratop, "triceratops", TriceratopWalkComponent::NodeName,
    "head", shapes::triceratopsHeadShape, shapes::triceratopsVisibilityShape};
constexpr Creature TRex {EntityType::TRexMonster, "trex", TRexShakeComponent::SceneName,
    "stoneage_trex_head_2", shapes::trexHeadShape, shapes::trexVisibilityShape};
constexpr Creature Turtle {EntityType::Turtle, "turtle", TurtleWakeComponent::SceneName, "shield",
    shapes::turtleShieldShape, shapes::turtleVisibilityShape};

// The creature's scene as its node, named for its component, and the node its body follows. A scene
// that lacks that node is reported, and the body follows the whole creature instead.
eng::Node* creatureScene(Recipe& creature, const Creature& kind)
{
    eng::Node* scene = creature.sceneNode(kind.scene);
    // Without a scene the result is null, and the builders pass that null on as the node for body
    // and visibility.
    if (!scene) {
        return nullptr;
    }
    scene->setName(kind.nodeName);
    return findSceneNode(scene, kind.scene, kind.bodyNode);
}

// Under the host's sprite, where the creature's scene puts it, riding with the host.
void standOn(EntityId host, EntityId creature)
{
    // The creature's node must exist by now, so this comes after `creatureScene`. If the host's
    // sprite or the creature's node is missing, nothing is hung in the node tree, but the creature
    // still becomes the host's child entity.
    const auto* sprite = Entity::getComponent<SpriteComponent>(host);
    eng::Node* node = entityNode(creature);
    if (sprite && sprite->getNode() && node) {
        sprite->getNode()->addChild(node);
    }
    Entity::addChild(host, creature);
}

} // namespace

// Needs a real host, since `standOn` runs here without the check that the T-rex and the turtle
// make.
EntityId createTriceratop(EntityId host)
{
    Recipe monster(Triceratops.type, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* head = creatureScene(monster, Triceratops);
    monster.monsterBody(Triceratops.body, head);
    standardMonsterHealth(monster);
    monsterShotDamage(monster);
    monster.attach<TriceratopWalkComponent>();
    monster.attach<HeadBounceBehaviorComponent>();
    monster.attach<AudioNearbyComponent>();
    monster.attach<PlatformChildObjectBehaviorComponent>();
    visibleAround(monster.visibilityFromShape(Triceratops.visibility), head);
    standOn(host, monster.id());
    return monster.id();
}

EntityId createTRexMonster(EntityId host)
{
    Recipe monster(TRex.type, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* head = creatureScene(monster, TRex);
    monster.monsterBody(TRex.body, head);
    standardMonsterHealth(monster, TRexHealth);
    monsterShotDamage(monster);
    monster.attach<HeadBounceBehaviorComponent>();
    monster.attach<AudioNearbyComponent>();
    visibleAround(monster.visibilityFromShape(TRex.visibility), head);
    // Both the platform-child behaviour and the placement depend on a host. A T-rex without one
    // gets neither, and whoever builds it must see to its scrolling.
    if (host.isSet()) {
        monster.attach<PlatformChildObjectBehaviorComponent>();
        standOn(host, monster.id());
    }
    monster.attach<TRexShakeComponent>();
    return monster.id();
}

EntityId createTurtle(EntityId host)
{
    Recipe monster(Turtle.type, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* shell = creatureScene(monster, Turtle);
    monster.monsterBody(Turtle.body, shell);
    standardMonsterHealth(monster);
    monsterShotDamage(monster);
    monster.attach<HeadBounceBehaviorComponent>();
    monster.attach<AudioNearbyComponent>();
    monster.attach<TurtleWakeComponent>();
    visibleAround(monster.visibilityFromShape(Turtle.visibility), shell);
    // Attached with or without a host; only the placement below depends on one.
    monster.attach<PlatformChildObjectBehaviorComponent>();
    if (host.isSet()) {
        standOn(host, monster.id());
    }
    return monster.id();
}

EntityId createTriceratopOnPlatform()
{
    // The creature's id is dropped on purpose: it is the platform's child entity, and the caller
    // deals with the platform alone.
    const EntityId platform = createStaticPlatform();
    createTriceratop(platform);
    return platform;
}

EntityId createTRexOnStaticPlatform()
{
    const EntityId platform = createStaticPlatform();
    createTRexMonster(platform);
    return platform;
}

EntityId createTurtleOnPlatform()
{
    const EntityId platform = createStaticPlatform();
    createTurtle(platform);
    return platform;
}

EntityId createStaticTRex()
{
    // The invalid id makes the T-rex skip all host steps.
    const EntityId trex = createTRexMonster(EntityId::invalid());
    if (auto* stomps = Entity::getComponent<TRexShakeComponent>(trex)) {
        // Switched off after building, because the shared builder attaches the component with its
        // default setting.
        stomps->shakesScreen = false;
    }
    // Reopens the finished T-rex to make it scrollable, as no platform carries it along.
    Recipe free(trex);
    free.scrollable();
    Entity::setBoolProperty(trex, Key::IsStatic, true);
    return trex;
}

EntityId createStoneWheel()
{
    Recipe wheel(EntityType::StoneWheel, EntityClass::SceneObject, EntityLayer::Projectiles);
    wheel.themedSprite("triceratops/stone.png");
    // The body moves the boulder, and its touches are plain contacts: the wheel hears when they begin.
    auto* rolling = wheel.attach<PhysicsComponent>();
    rolling->configureForCollisions(
        shapes::stoneCollisionVisibility, CollisionType::Dynamic, false, true, false);
    // The wheel is about to get a second physics component, so a lookup by type would be
    // ambiguous. The id names the rolling one, and resolving it again below avoids relying on the
    // pointer across that addition.
    const ComponentId rollingId = rolling->getComponentId();
    wheel.body(shapes::stoneSensor, CollisionType::Kinematic);
    if (b2Body* body = static_cast<PhysicsComponent*>(rollingId.resolve())->getBody()) {
        // The boulder falls under six times the world's gravity, and it must be free to rotate or
        // it would slide instead of roll.
        body->SetGravityScale(WheelGravityScale);
        body->SetFixedRotation(false);
    }
    monsterShotDamage(wheel);
    // A shot wheel fades away without a puff and without counting as a kill.
    wheel.attach<HealthComponent>()->setDestroySelfOnZeroHealth(true);
    // The wheel's component is told which of the two bodies is the rolling one.
    wheel.attach<StoneWheelComponent>()->physicsComponent = rollingId;
    wheel.scrollable();
    wheel.visibilityFromShape(shapes::stoneCollisionVisibility);
    return wheel.id();
}

void addStoneageRows()
{
    // The table takes builders without parameters, which is why the platform-making wrappers are
    // registered here and not the builders that ask for a host.
    EntityFactory::addEntryToMap("trice", "stoneage/triceratops/head.png", createTriceratopOnPlatform);
    EntityFactory::addEntryToMap("stone", "stoneage/triceratops/stone.png", createStoneWheel);
    EntityFactory::addEntryToMap("t-rex", "stoneage/trex/head.png", createTRexOnStaticPlatform);
    EntityFactory::addEntryToMap("trex-static", "stoneage/trex/head.png", createStaticTRex);
    EntityFactory::addEntryToMap("turtle", "stoneage/turtle/shield.png", createTurtleOnPlatform);
}

} // namespace kz2
