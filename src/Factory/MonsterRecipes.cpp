/*
 * Assembles the classic monsters and the UFO, and registers the placeable ones by key. Most start
 * from an editor scene through startSceneMonster, which also finds the named part of the art that
 * the visibility box and the body follow; the blue monster is a plain sprite instead. Onto that go
 * a way of moving or a looping timeline, the stomp, sound and shot reactions, health and a body.
 * Monsters that need a floor are then placed on a static platform, and it is the platform's id
 * that is returned.
 */
#include "Factory/MonsterRecipes.h"

#include "Components/Monsters/StompReactions.h"
#include "Components/Monsters/ThreeHeadedMonster.h"
#include "Components/Monsters/Ufo.h"
#include "Components/Monsters/Walkers.h"
#include "Components/Platforms/EightCurveMovement.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/AnimationComponents.h"
#include "Game/SoundComponents.h"
#include "Recipes/MonsterKidRecipes.h"
#include "Recipes/SharedSteps.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr float LoopVolume = 0.6f;
constexpr float StandDepth = 6; // points below the platform sprite's top
constexpr float FlyingCurveWidth = 30; // points; the height follows as half
constexpr float FlyingCurveSpeed = 0.0785398f; // radians a frame: a loop in 80 frames
constexpr float AngryCurveWidth = 5, AngryCurveHeight = 35; // points
// A full turn of 2 pi takes about 79 frames, close to the 80 of the other flyer.
constexpr float AngryCurveSpeed = 0.08f; // radians a frame
constexpr float WideWalkerMargin = 22; // half-scale points between a broad walker and each bound

// A monster built from an editor scene: its node, and the named part that its body and box follow.
struct SceneMonster {
    Recipe recipe;
    // Null when the scene gave no node or has no part of that name; users of this field must allow
    // for that.
    eng::Node* reference;
};

SceneMonster startSceneMonster(std::int32_t type, const char* sceneName, const char* referenceName,
    std::int32_t entityClass = EntityClass::Monster)
{
    Recipe monster(type, entityClass, EntityLayer::Monsters);
    eng::Node* node = monster.sceneNode(sceneName);
    // The Recipe is copied into the result, and callers go on building the same entity through the
    // copy. The name is looked up only when there is a node to search.
    return {monster, node ? findFirstNodeWithName(referenceName, node) : nullptr};
}

void visibilityAt(SceneMonster& monster, std::uint64_t shape)
{
    VisibilityComponent* visibility = monster.recipe.visibilityFromShape(shape);
    // Binding the box to the named part makes it follow the art as it is animated. Without the
    // part the component stays as visibilityFromShape made it.
    if (monster.reference) {
        visibility->setReferenceNode(monster.reference, false);
    }
}

// Callers pass the scene that the monster's node was made from, so that the timeline finds the
// nodes it animates.
void loopAnimation(Recipe& monster, const char* sceneName, const char* animation)
{
    auto* loop = monster.attach<PlayLoopAnimationComponent>();
    loop->timelineFileName = sceneName;
    loop->animationName = animation;
}

void loopSound(Recipe& monster, const char* file, float volume)
{
    monster.attach<AudioLoopComponent>()->setAudioFile(file, volume);
}

void flightCurve(
    Recipe& monster, EightCurveMovementComponent::CurveType type, float width, float height, float speed)
{
    auto* curve = monster.attach<EightCurveMovementComponent>();
    curve->setCurveType(type);
    // A height of 0 means that none is given. The cyclops passes 30 and 0 and so sets the width
    // parameter alone, which yields a height of 15; the angry monster passes 5 and 35 and sets
    // both.
    if (height > 0) {
        curve->setCurveDimensions(width, height);
    } else {
        curve->setWidthParameter(width);
    }
    curve->setSpeedParameter(speed);
}

// Stands the monster on the platform's sprite, at its anchor and a little below its top.
void standOn(EntityId platform, EntityId monster)
{
    // The point is in the sprite's own space. On a sprite 100 points wide and 40 high with its
    // anchor in the middle, the monster is placed at (50, 34). If the platform has no sprite or
    // node, the point falls back to (0, 0).
    const auto* sprite = Entity::getComponent<SpriteComponent>(platform);
    const eng::Node* host = sprite ? sprite->getNode() : nullptr;
    const eng::Vec2 at = host
        ? eng::Vec2 {host->getAnchorPointInPoints().x, host->getContentSize().height - StandDepth}
        : eng::Vec2 {};
    placeOnHostSprite(platform, monster, at);
}

// The result is the platform, not the monster, so a caller that places or adds the returned entity
// handles the pair as one.
EntityId onStaticPlatform(EntityId monster, EntityId platform, float visibilityOffset)
{
    standOn(platform, monster);
    if (visibilityOffset > 0) {
        // The offset goes to the platform's visibility, because the platform stands for the pair
        // and its own box does not allow for a monster that reaches far above it. An offset of 0
        // keeps the platform's own setting.
        if (auto* visibility = Entity::getComponent<VisibilityComponent>(platform)) {
            visibility->setVisibilityOffset(visibilityOffset);
        }
    }
    return platform;
}

// The blue tooth monster bobs in step with its blink and keeps walking behind the menus.
void syncedWalker(Recipe& monster)
{
    constexpr float Speed = 1.75f; // half-scale points a frame
    constexpr float StartAngle = -15; // degrees
    constexpr float TimeSpeed = 1.1f;
    constexpr std::int32_t WobblesPerClip = 3;
    auto* walker = monster.attach<LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent>();
    walker->setIsSourceArtFacingLeft(true);
    walker->setDistToSprite(WideWalkerMargin);
    walker->speed = Speed;
    walker->startAngle = StartAngle;
    walker->timeSpeedFactor = TimeSpeed;
    // The bobbing is counted per clip instead of per second: three wobbles to one run of "blink",
    // which is what keeps the two in step.
    walker->wobbleCountPerClip = WobblesPerClip;
    walker->setAnimationFileNameAndIds("bluetoothmonster", {"blink"});
    walker->staticMoveEnabled = true;
}

// The jumper and the wiggler share one build: loop, stomp, loop sound, shots, two hits.
EntityId createStandingMonster(std::int32_t type, const char* scene, const char* reference,
    std::uint64_t visibilityShape, std::uint64_t bodyShape, const char* loopFile)
{
    // Unlike the monsters that move about on their own, this build does not call scrollable(), as
    // the result is meant to stand on a platform. Used alone, it would need that call from its
    // creator, as createClassicStaticThreeHeadedMonster does for its monster.
    SceneMonster monster = startSceneMonster(type, scene, reference);
    visibilityAt(monster, visibilityShape);
    loopAnimation(monster.recipe, scene, "idle");
    monster.recipe.attach<HeadBounceBehaviorComponent>();
    monster.recipe.attach<AudioNearbyComponent>();
    loopSound(monster.recipe, loopFile, LoopVolume);
    monsterShotDamage(monster.recipe);
    constexpr std::int32_t TwoHits = 2;
    standardMonsterHealth(monster.recipe, TwoHits, true);
    // The body follows the same named part as the visibility box, so both stay with the art while
    // the idle loop moves it.
    monster.recipe.monsterBody(bodyShape, monster.reference);
    return monster.recipe.id();
}

} // namespace

EntityId createClassicBlueMonster()
{
    Recipe monster(EntityType::ClassicBlueMonster, EntityClass::Monster, EntityLayer::Monsters);
    monster.themedSprite("monsters/blue-monster.png");
    // There is no scene and so no named part to follow; the body is given its shape alone, and the
    // visibility box below is taken from the sprite's frame.
    monster.monsterBody(shapes::blueMonsterCollision);
    // No health points: the first shot kills it.
    standardMonsterHealth(monster, 0, false);
    monster.attach<HeadBounceBehaviorComponent>();
    monster.attach<AudioNearbyComponent>();
    // The walker's facing and margin stay at the component's defaults, whereas the broader
    // monsters below set both.
    monster.attach<LeftRightWalkAndWobbleMotionBehaviorComponent>();
    monsterShotDamage(monster);
    monster.scrollable();
    monster.visibilityFromFrame();
    return monster.id();
}

EntityId createClassicBlueToothMonster()
{
    SceneMonster monster = startSceneMonster(EntityType::ClassicBlueToothMonster, "bluetoothmonster", "body");
    monster.recipe.scrollable();
    visibilityAt(monster, shapes::bluetoothmonsterVisibility);
    monster.recipe.attach<HeadBounceBehaviorComponent>();
    monster.recipe.attach<AudioNearbyComponent>();
    // The walker plays the "blink" clip itself, so no separate loop animation is attached; a
    // second one would compete for the same timeline.
    syncedWalker(monster.recipe);
    monsterShotDamage(monster.recipe);
    standardMonsterHealth(monster.recipe, 1, false);
    monster.recipe.monsterBody(shapes::bluetoothmonsterCollision, monster.reference);
    return monster.recipe.id();
}

EntityId createClassicGreenJumperMonster()
{
    return createStandingMonster(EntityType::ClassicGreenJumperMonster, "biggreenmonster", "body",
        shapes::biggreenmonsterVisibility, shapes::biggreenmonsterCollision,
        "audio-ogg/monster/mo_big_green_stomping_loop_v3.ogg");
}

EntityId createClassicWiggleMonster()
{
    // In this scene the part to follow is named "Node_M", not "body". The name must match the
    // scene, or the reference is null and the box and body lose their part.
    return createStandingMonster(EntityType::ClassicWiggleMonster, "wigglemonster", "Node_M",
        shapes::wigglemonsterVisibility, shapes::wigglemonsterCollision,
        "audio-ogg/monster/mo_blue_with_hands_loop_v3.ogg");
}

EntityId createClassicGreenJumperMonsterOnStaticPlatform()
{
    constexpr float JumperVisibility = 160; // points: the jumper leaps well above its platform
    const EntityId monster = createClassicGreenJumperMonster();
    // Both ids go in and the platform's comes out; the monster's own id is not handed to the
    // caller.
    return onStaticPlatform(monster, createStaticPlatform(), JumperVisibility);
}

EntityId createClassicWiggleMonsterOnStaticPlatform()
{
    constexpr float WigglerVisibility = 140; // points
    const EntityId monster = createClassicWiggleMonster();
    return onStaticPlatform(monster, createStaticPlatform(), WigglerVisibility);
}

EntityId createClassicFlyingCyclopMonster()
{
    SceneMonster monster = startSceneMonster(EntityType::ClassicFlyingCyclopMonster, "flyingcyclops", "body");
    monster.recipe.scrollable();
    visibilityAt(monster, shapes::flyingcyclopsVisibility);
    // The height of 0 selects the width-only path in flightCurve.
    flightCurve(monster.recipe, EightCurveMovementComponent::CurveType::Gerono, FlyingCurveWidth, 0,
        FlyingCurveSpeed);
    loopAnimation(monster.recipe, "flyingcyclops", "idle");
    monster.recipe.attach<HeadBounceBehaviorComponent>();
    monster.recipe.attach<AudioNearbyComponent>();
    monsterShotDamage(monster.recipe);
    standardMonsterHealth(monster.recipe, 1, false);
    monster.recipe.monsterBody(shapes::flyingcyclopsCollision, monster.reference);
    // The wing loop plays at full volume, not at the LoopVolume of the standing monsters.
    loopSound(monster.recipe, "audio-ogg/monster/mo_blue_wing_loop.ogg", 1.0f);
    return monster.recipe.id();
}

EntityId createClassicFlyingAngryRedMonster()
{
    SceneMonster monster
        = startSceneMonster(EntityType::ClassicFlyingAngryRedMonster, "flyingorangegenmonster", "body");
    monster.recipe.scrollable();
    visibilityAt(monster, shapes::flyingangryredVisibility);
    // The curve is seven times as high as it is wide, so the monster mostly moves up and down.
    flightCurve(monster.recipe, EightCurveMovementComponent::CurveType::GeronoCosine, AngryCurveWidth,
        AngryCurveHeight, AngryCurveSpeed);
    // No animation of that name: the whole timeline loops.
    loopAnimation(monster.recipe, "flyingorangegenmonster", "");
    monster.recipe.attach<HeadBounceBehaviorComponent>();
    monster.recipe.attach<AudioNearbyComponent>();
    monsterShotDamage(monster.recipe);
    standardMonsterHealth(monster.recipe, 1, false);
    monster.recipe.monsterBody(shapes::flyingangryredCollision, monster.reference);
    return monster.recipe.id();
}

EntityId createClassicKnuckleDraggerMonster()
{
    SceneMonster monster
        = startSceneMonster(EntityType::ClassicKnuckleDraggerMonster, "knuckledragger", "body");
    monster.recipe.scrollable();
    visibilityAt(monster, shapes::knuckledraggerVisibility);
    // The idle loop and the walk are separate components here, so they run independently, unlike
    // the synced walker of the blue tooth monster.
    loopAnimation(monster.recipe, "knuckledragger", "idle");
    monster.recipe.attach<HeadBounceBehaviorComponent>();
    monster.recipe.attach<AudioNearbyComponent>();
    auto* walker = monster.recipe.attach<LeftRightWalkAndWobbleMotionBehaviorComponent>();
    // The art is drawn facing left, and the walker has to know this to turn it the right way for
    // each direction.
    walker->setIsSourceArtFacingLeft(true);
    walker->setDistToSprite(WideWalkerMargin);
    monsterShotDamage(monster.recipe);
    standardMonsterHealth(monster.recipe, 1, false);
    monster.recipe.monsterBody(shapes::knuckledraggerCollision, monster.reference);
    return monster.recipe.id();
}

EntityId createClassicThreeHeadedMonsterEntity()
{
    SceneMonster monster
        = startSceneMonster(EntityType::ClassicThreeHeadedMonster, "genthreeheadmonster", "body");
    visibilityAt(monster, shapes::genthreeheadmonsterVisibility);
    // No loop animation, walker or flight curve is attached: what the monster does over time is
    // left to this component. scrollable() is also left out, because one caller puts the monster
    // on a platform and the other adds the call itself.
    monster.recipe.attach<ClassicThreeHeadedMonsterComponent>();
    monster.recipe.attach<HeadBounceBehaviorComponent>();
    monster.recipe.attach<AudioNearbyComponent>();
    monsterShotDamage(monster.recipe);
    standardMonsterHealth(monster.recipe, 1, false);
    monster.recipe.monsterBody(shapes::threeHeadedMonsterShape, monster.reference);
    return monster.recipe.id();
}

EntityId createClassicThreeHeadedMonsterOnStaticPlatform()
{
    const EntityId platform = createStaticPlatform();
    // The offset of 0 leaves the platform's visibility as createStaticPlatform set it.
    return onStaticPlatform(createClassicThreeHeadedMonsterEntity(), platform, 0);
}

EntityId createClassicStaticThreeHeadedMonster()
{
    const EntityId monster = createClassicThreeHeadedMonsterEntity();
    // A Recipe opened on an existing id adds to that entity instead of making a new one. The call
    // is needed here because no platform carries this monster.
    Recipe(monster).scrollable();
    // Marked static, it wakes as soon as it shows instead of sleeping until the hero comes.
    if (auto* behaviour = Entity::getComponent<ClassicThreeHeadedMonsterComponent>(monster)) {
        behaviour->setUserFlag(ClassicThreeHeadedMonsterComponent::StaticMark);
    }
    // The static mark is kept twice: as a flag on the behaviour and as a property on the entity,
    // which can be read without knowing the component. The property is set even if the behaviour
    // is not found.
    Entity::setBoolProperty(monster, Key::IsStatic, true);
    return monster;
}

EntityId createClassicUfoObject()
{
    // The class is passed explicitly, since the default would make this a monster.
    SceneMonster ufo = startSceneMonster(EntityType::Ufo, "ufo_object", "ufo", EntityClass::Ufo);
    ufo.recipe.scrollable();
    visibilityAt(ufo, shapes::ufoVisibility);
    ufo.recipe.attach<UfoBehaviorComponent>();
    // With the UFO's class it drives the scene's UFO loop instead of the monsters' one.
    ufo.recipe.attach<AudioNearbyComponent>();
    monsterShotDamage(ufo.recipe);
    standardMonsterHealth(ufo.recipe, 1, false);
    ufo.recipe.monsterBody(shapes::ufoCollision, ufo.reference);
    // The beam is a second body beside the hull. body() is given no node, so the beam is bound by
    // hand to the same "ufo" part and moves with the hull.
    PhysicsComponent* beam = ufo.recipe.body(shapes::ufoBeamShape, CollisionType::Kinematic);
    if (ufo.reference) {
        beam->setNode(ufo.reference);
    }
    return ufo.recipe.id();
}

void addMonsterRows()
{
    EntityFactory::addEntryToMap("blue", "original/monsters/blue-monster.png", createClassicBlueMonster);
    EntityFactory::addEntryToMap(
        "bluetoothm", "original/monsters/bluetooth-monster.png", createClassicBlueToothMonster);
    // The jumper, the wiggler and the next three-headed entry register the versions on a platform,
    // so placing one of them brings its floor along.
    EntityFactory::addEntryToMap(
        "greenjumpm", "original/monsters/green-monster.png", createClassicGreenJumperMonsterOnStaticPlatform);
    EntityFactory::addEntryToMap(
        "wigglearmm", "original/monsters/wiggle-monster.png", createClassicWiggleMonsterOnStaticPlatform);
    EntityFactory::addEntryToMap(
        "flycyclopm", "original/monsters/flying-cyclops.png", createClassicFlyingCyclopMonster);
    EntityFactory::addEntryToMap(
        "kdraggerm", "original/monsters/knuckle-dragger.png", createClassicKnuckleDraggerMonster);
    EntityFactory::addEntryToMap("threeheadm", "original/monsters/three-headed-monster.png",
        createClassicThreeHeadedMonsterOnStaticPlatform);
    EntityFactory::addEntryToMap(
        "angry", "original/monsters/angry-monster.png", createClassicFlyingAngryRedMonster);
    // This shares its picture with "threeheadm", but makes the monster without a platform and
    // marked static.
    EntityFactory::addEntryToMap(
        "theadm-static", "original/monsters/three-headed-monster.png", createClassicStaticThreeHeadedMonster);
    EntityFactory::addEntryToMap("ufo", "original/monsters/ufo.png", createClassicUfoObject);
    EntityFactory::addEntryToMap(
        "kidmon", "original/loading/monster-kid/monster-kid-1.png", createMonsterKidCreatureOnStaticPlatform);
}

} // namespace kz2
