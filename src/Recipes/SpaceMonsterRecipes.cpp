/*
 * Builds the space world's monsters, a laser shot and a saucer that turns from monster into
 * platform, and registers creators with the factory. The monsters made from a scene get
 * visibility, a behaviour or a curve, the parts shared through monsterSet, and then their monster
 * body. The saucer and the small ship are put together step by step instead, because their health
 * is set up differently. The saucer's health callbacks reach its parts again through ids and node
 * names, so the names given at creation must match the later lookups.
 */
#include "Recipes/SpaceMonsterRecipes.h"

#include "Actions/IntervalActions.h"
#include "Base/Report.h"
#include "Components/Monsters/Health.h"
#include "Components/Monsters/PlatformMonsters.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Platforms/EightCurveMovement.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/EntityFactory.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Factory/SceneUtilityRecipes.h"
#include "Game/AnimationComponents.h"
#include "Game/SoundComponents.h"
#include "Recipes/SharedSteps.h"
#include "Recipes/SpacePlatformRecipes.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "Utils/SceneQueries.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr const char* ThrusterScene = "thrustercyclops";
constexpr const char* ThrusterBodyNode = "flyingcyclops";
constexpr const char* WingedScene = "flyingcyclops";
constexpr const char* WingedBodyNode = "body";
constexpr float ThrusterBobHeight = 25.0f; // points
// A full turn of 2 pi takes 200 frames at this rate.
constexpr float ThrusterBobSpeed = 0.0314159f; // radians per frame
constexpr float WingedCurveWidth = 20.0f; // points
// Twice the thruster monster's rate, so a full turn takes 100 frames.
constexpr float WingedCurveSpeed = 0.0628318f; // radians per frame
constexpr float ThrusterFadeIn = 0.75f; // seconds
constexpr float ThrusterFadeOut = 0.25f;
constexpr float ShipCurveWidth = 50.0f; // points
constexpr std::int32_t UfoHealth = 2;
constexpr float UfoBlinkSeconds = 0.05f;
constexpr eng::Vec2 UfoMiddleAt {0.0f, -12.0f}; // points from the carried platform's middle
constexpr eng::Vec2 UfoTopAt {3.0f, 36.0f};
constexpr const char* UfoPlatformName = "platform";
constexpr const char* UfoTopName = "top";
constexpr eng::Vec2 LaserAnchor {0.5f, 1.0f}; // the shot hangs from the gun's muzzle

// The platform monsters' shared parts: stomped, heard nearby, shot and killed at the first hit.
void monsterSet(Recipe& monster)
{
    monster.attach<HeadBounceBehaviorComponent>();
    monster.attach<AudioNearbyComponent>();
    monsterShotDamage(monster);
    standardMonsterHealth(monster, 1);
}

void loopSound(Recipe& object, const char* path, float fadeIn = 0.0f, float fadeOut = 0.0f)
{
    auto* loop = object.attach<AudioLoopComponent>();
    // Full volume; with both fades left at zero the loop starts and stops without a ramp.
    loop->setAudioFile(path, 1.0f);
    loop->fadeInDuration = fadeIn;
    loop->fadeOutDuration = fadeOut;
}

// A themed part of the saucer on its root, named so that its actions find it; null (reported) when the
// frame is missing.
eng::Sprite* saucerPart(eng::Node* root, const char* frameName, const char* name, eng::Vec2 at)
{
    eng::Sprite* part = resourceHelper::getSpriteForTheme(frameName);
    if (part) {
        part->setName(name);
        part->setPosition(at);
        root->addChild(part);
    }
    return part;
}

PhysicsComponent* following(Recipe& object, std::uint64_t shape, std::int32_t collisionType, eng::Node* node)
{
    PhysicsComponent* body = object.body(shape, collisionType);
    // Without a node, as when a part's frame is missing, the body keeps the node that body() gave
    // it.
    if (node) {
        body->setNode(node);
    }
    return body;
}

// At zero health the saucer comes down once: silent, a plain platform where it stopped, without its
// top. Later health changes run this again, so it does nothing the second time; it holds no node, and
// finds the top by name while the saucer still has it.
std::function<void()> downedSaucer(EntityId ufo, ComponentId saucer)
{
    // The lambda carries its own done flag, which is why it is mutable. It captures ids and looks
    // the components up when it runs, so one that has gone by then is skipped.
    return [ufo, saucer, done = false]() mutable {
        if (done) {
            return;
        }
        // Set before the work, so a health change set off by the steps below cannot start them
        // again.
        done = true;
        if (auto* loop = Entity::getComponent<AudioLoopComponent>(ufo)) {
            loop->stopPlaying();
        }
        if (auto* nearby = Entity::getComponent<AudioNearbyComponent>(ufo)) {
            // The entity lives on after zero health, so the nearby sound has to be told of the end
            // explicitly.
            nearby->objectDestroyed();
        }
        Entity::setIntegerProperty(ufo, Key::Class, EntityClass::Platform);
        if (auto* body = static_cast<PhysicsComponent*>(saucer.resolve())) {
            // Only the saucer's own body is switched off. The two platform bodies made in
            // createUFOPlatform are left alone, so the wreck can still be landed on.
            body->setCollisionsEnabled(false);
        }
        if (auto* curve = Entity::getComponent<EightCurveMovementComponent>(ufo)) {
            curve->stopMovement();
        }
        if (eng::Node* top = findFirstNodeWithName(UfoTopName, ufo)) {
            top->removeFromParent();
        }
        createAndAddPuffOnZeroHealth(ufo);
    };
}

} // namespace

EntityId createSpacePlatformDestroyingMonsterEntity()
{
    Recipe monster(EntityType::SpacePlatformDestroyingMonster, EntityClass::Monster, EntityLayer::Monsters);
    monster.sceneNode(SpacePlatformDestroyingMonsterComponent::SceneName);
    monster.scrollable();
    monster.visibilityFromShape(shapes::alienConsoleVisibility);
    monster.attach<SpacePlatformDestroyingMonsterComponent>();
    monsterSet(monster);
    monster.monsterBody(shapes::alienConsoleCollision);
    return monster.id();
}

EntityId createSpacePlatformDestroyingMonsterProjectileEntity()
{
    Recipe shot(EntityType::SpacePlatformDestroyingMonsterProjectile, EntityClass::Projectile,
        EntityLayer::Projectiles);
    if (eng::Sprite* laser = shot.themedSprite("platform-destroyer/gun-laser.png")->getSprite()) {
        laser->setAnchorPoint(LaserAnchor);
    }
    shot.scrollable();
    shot.visibilityFromShape(shapes::alienLaser);
    shot.attach<ConstantTrajectoryProjectileBehaviorComponent>();
    shot.body(shapes::alienLaser, CollisionType::Dynamic);
    return shot.id();
}

EntityId createSpacePlatformEatingMonsterEntity()
{
    Recipe monster(EntityType::SpacePlatformEatingMonster, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = monster.sceneNode(SpacePlatformEatingMonsterComponent::SceneName);
    monster.scrollable();
    auto* visibility = monster.attach<VisibilityComponent>();
    if (scene) {
        // The box covers the scene node and its children as they stand at creation, in place of a
        // fixed shape. Without a scene the component is attached with no box set.
        visibility->setAABBRect(scene->getCascadeBoundingBox());
    }
    monster.attach<SpacePlatformEatingMonsterComponent>();
    monsterSet(monster);
    monster.monsterBody(shapes::platformEaterCollision);
    return monster.id();
}

EntityId createSpaceThrustersFlyingCyclopMonster()
{
    Recipe monster(
        EntityType::SpaceThrustersFlyingCyclopMonster, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = monster.sceneNode(ThrusterScene);
    eng::Node* body = findSceneNode(scene, ThrusterScene, ThrusterBodyNode);
    monster.scrollable();
    // Visibility here and the collision shape further down are both tied to the cyclops' body
    // node, not to the scene's root.
    visibleAround(monster.visibilityFromShape(shapes::flyingcyclopsVisibility), body);
    auto* bob = monster.attach<EightCurveMovementComponent>();
    // Zero width leaves a purely vertical bob, with a height of 25 points.
    bob->setCurveDimensions(0.0f, ThrusterBobHeight);
    bob->setSpeedParameter(ThrusterBobSpeed);
    auto* idle = monster.attach<PlayLoopAnimationComponent>();
    idle->timelineFileName = ThrusterScene;
    idle->animationName = "idle";
    monsterSet(monster);
    monster.monsterBody(shapes::flyingcyclopsCollision, body);
    // The loop is left out in the editor scene, where the monster makes no engine noise.
    if (!isEditorScene()) {
        loopSound(monster, "audio-ogg/monster/mo_rocket_cyclope_loop.ogg", ThrusterFadeIn, ThrusterFadeOut);
    }
    return monster.id();
}

EntityId createSpaceFlyingCyclopMonster()
{
    // Carries the classic flying cyclops' type, so a test of the type does not tell it from that
    // monster.
    Recipe monster(EntityType::ClassicFlyingCyclopMonster, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = monster.sceneNode(WingedScene);
    eng::Node* body = findSceneNode(scene, WingedScene, WingedBodyNode);
    monster.scrollable();
    // Uses the same visibility shape as the thruster monster, but the collision shape below is its
    // own.
    visibleAround(monster.visibilityFromShape(shapes::flyingcyclopsVisibility), body);
    auto* curve = monster.attach<EightCurveMovementComponent>();
    // The width is 20 points and the height follows as half of it, 10.
    curve->setWidthParameter(WingedCurveWidth);
    curve->setSpeedParameter(WingedCurveSpeed);
    monsterSet(monster);
    monster.monsterBody(shapes::wingedCyclopsCollision, body);
    if (!isEditorScene()) {
        loopSound(monster, "audio-ogg/monster/mo_blue_wing_loop.ogg");
    }
    return monster.id();
}

EntityId createUFOPlatform()
{
    Recipe ufo(EntityType::UFOPlatform, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* root = eng::Node::create();
    root->setName("ufo-platform");
    ufo.holdNode(root);
    eng::Sprite* damage = saucerPart(root, "ufo-platform/damage.png", "damage", {});
    eng::Sprite* platform = saucerPart(root, "platforms/static-platform.png", UfoPlatformName, {});
    saucerPart(root, "ufo-platform/middle.png", "middle", UfoMiddleAt);
    saucerPart(root, "ufo-platform/top.png", UfoTopName, UfoTopAt);
    PhysicsComponent* saucer = following(ufo, shapes::ufoSaucerCollision, CollisionType::Kinematic, platform);
    // The id, not the pointer, goes into the zero-health action, which runs long after this
    // function has returned.
    const ComponentId saucerId = saucer->getComponentId();
    // Names the saucer's shape as the one for head bounces, since the entity also gets two
    // platform bodies.
    ufo.setInteger(Key::HeadBounceShape, static_cast<std::int32_t>(shapes::ufoSaucerCollision));
    ufo.attach<HeadBounceBehaviorComponent>();
    ufo.attach<AudioNearbyComponent>();
    auto* health = ufo.attach<HealthComponent>();
    // Must stay false: the entity has to survive zero health to serve as the platform that
    // downedSaucer leaves behind.
    health->setDestroySelfOnZeroHealth(false);
    // With hits of one point, the first leaves the saucer flying and the second brings it down.
    health->setHealthPoints(UfoHealth);
    health->setActionOnZeroHealth(downedSaucer(ufo.id(), saucerId));
    // Blinks the carried platform once, for 0.05 seconds, when the health changes. The sprite is
    // looked up by name, and nothing happens when its frame was missing.
    health->setActionOnHealthModify([id = ufo.id()] {
        if (eng::Node* carried = findFirstNodeWithName(UfoPlatformName, id)) {
            carried->runAction(eng::Blink::create(UfoBlinkSeconds, 1));
        }
    });
    monsterShotDamage(ufo);
    // Both landing bodies follow the damage sprite, and the saucer's body follows the carried
    // platform. None is tied to the top, which is removed when the saucer comes down.
    following(ufo, shapes::platformTopShape, CollisionType::Kinematic, damage);
    following(ufo, shapes::platformShape, CollisionType::Static, damage);
    // The zero-health action above already refers to this component, but looks it up only when it
    // runs, so attaching it later is fine.
    ufo.attach<EightCurveMovementComponent>();
    ufo.scrollable();
    ufo.visibilityFromShape(shapes::ufoPlatformVisibility);
    if (!isEditorScene()) {
        loopSound(ufo, "audio-ogg/monster/mo_red_alien_loop.ogg");
    }
    return ufo.id();
}

EntityId createSpaceShipAlien()
{
    Recipe ship(EntityType::SpaceShipAlien, EntityClass::Monster, EntityLayer::Monsters);
    auto* curve = ship.attach<EightCurveMovementComponent>();
    curve->setWidthParameter(ShipCurveWidth);
    curve->_staticMoving = true;
    ship.themedSprite("spaceship-alien.png");
    ship.scrollable();
    ship.visibilityFromShape(shapes::spaceshipAlienVisibility);
    auto* loop = ship.attach<AudioLoopComponent>();
    loop->setAudioFile("audio-ogg/monster/mo_micro_spaceship_loop.ogg", 1.0f);
    // Menus fly several ships and hear one.
    loop->onePerType = getSceneMode() != static_cast<std::int32_t>(GameSceneMode::Gameplay);
    ship.body(shapes::spaceshipAlienCollision, CollisionType::Static);
    ship.setInteger(Key::HeadBounceShape, static_cast<std::int32_t>(shapes::spaceshipAlienCollision));
    ship.attach<HeadBounceBehaviorComponent>();
    ship.attach<AudioNearbyComponent>();
    // No points are given, so the component's own starting health stands, unlike the one point
    // that monsterSet gives.
    standardMonsterHealth(ship);
    monsterShotDamage(ship);
    return ship.id();
}

// Besides monsters from above, the rows list platforms whose creators are declared elsewhere. The
// winged cyclops and the laser shot have no row here. The short name is what identifies an entry,
// so a new row needs one that is not yet taken.
void addSpaceRows()
{
    EntityFactory::addEntryToMap("UFO-P", "space/ufo-platform/ufo-platform-mockup.png", createUFOPlatform);
    EntityFactory::addEntryToMap("SSHIP", "space/spaceship-alien.png", createSpaceShipAlien);
    EntityFactory::addEntryToMap(
        "pmon", "space/platform-destroyer/head.png", createSpacePlatformDestroyingMonsterEntity);
    EntityFactory::addEntryToMap("pmon-plat", "space/platform-destroyer/platform-dest-icon.png",
        createSpaceMonsterDestroyablePlatformEntity);
    EntityFactory::addEntryToMap(
        "pmon-eat", "space/platform-eating/platform-eat-ref.png", createSpacePlatformEatingMonsterEntity);
    EntityFactory::addEntryToMap(
        "cheez", "space/cheese-platform/cheese-platform.png", createSpaceCheesePlatformEntity);
    EntityFactory::addEntryToMap(
        "crumble", "space/crumbling-platform/crumbling-platform.png", createSpaceCrumblingPlatformEntity);
    EntityFactory::addEntryToMap("thrustercm", "space/monsters/thrusters-cyclops/cyclops-body.png",
        createSpaceThrustersFlyingCyclopMonster);
}

} // namespace kz2
