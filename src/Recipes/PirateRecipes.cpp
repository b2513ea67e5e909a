/*
 * Builds pirate monsters of two kinds, ghosts that walk and captains or skeletons that hop, and
 * registers them by key. Both kinds start from one shared recipe with art, body, health, stomp and
 * sound, and then add their own motion, shot damage and visibility. Ghosts scroll with the world
 * by themselves, while the hoppers rely on a platform to carry them. For this reason the rows
 * offer the ghosts as they are and the hoppers only together with a static platform.
 */
#include "Recipes/PirateRecipes.h"

#include "Components/Monsters/MotionPatterns.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Monsters/Walkers.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/EntityFactory.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Game/SoundComponents.h"
#include "Recipes/SharedSteps.h"
#include "kz2/ShapeNames.h"

#include <cstdint>

namespace kz2 {
namespace {

constexpr float GhostDistToSprite = 30.0f; // half-scale points between a ghost and each bound

// A skeleton is lighter on its feet than a captain: a lower, slower hop.
struct Hop {
    float launchSpeed; // half-scale points per reference frame
    std::int32_t framesToApex; // reference frames
};
// If the speed falls evenly to zero at the apex, the rise is half of speed times frames: 5 x 30 /
// 2 = 75 half-scale points for a captain and 3 x 40 / 2 = 60 for a skeleton.
constexpr Hop CaptainHop {5.0f, 30};
constexpr Hop SkeletonHop {3.0f, 40};

// Whether the component that faces the hero is attached before or after the one that hops.
enum class Facing { BeforeHop, AfterHop };

// The stomp, the nearby sound and the standard end that every pirate shares.
Recipe startPirate(std::int32_t type, const char* frame, std::uint64_t bodyShape)
{
    Recipe pirate(type, EntityClass::Monster, EntityLayer::Monsters);
    pirate.themedSprite(frame);
    pirate.monsterBody(bodyShape);
    standardMonsterHealth(pirate);
    pirate.attach<HeadBounceBehaviorComponent>();
    pirate.attach<AudioNearbyComponent>();
    return pirate;
}

// The ghosts differ only in frame and body shape. They share one entity type, so the type cannot
// tell the colours apart.
EntityId createGhost(const char* frame, std::uint64_t bodyShape)
{
    Recipe ghost = startPirate(EntityType::ClassicBlueMonster, frame, bodyShape);
    ghost.attach<LeftRightWalkAndWobbleMotionBehaviorComponent>()->setDistToSprite(GhostDistToSprite);
    monsterShotDamage(ghost);
    ghost.scrollable();
    ghost.visibilityFromShape(shapes::pirateMonsterVisibility);
    return ghost.id();
}

// Attaches the hop at the point where it is called, which is how createBouncer controls the order
// of the components.
void hopper(Recipe& pirate, Hop hop)
{
    auto* bounce = pirate.attach<BounceMotionBehaviorComponent>();
    bounce->launchSpeed = hop.launchSpeed;
    bounce->framesToApex = hop.framesToApex;
}

// No scroll of its own: it rides its platform.
EntityId createBouncer(const char* frame, std::uint64_t bodyShape, Hop hop, Facing facing)
{
    Recipe pirate = startPirate(EntityType::BouncingPirateMonster, frame, bodyShape);
    // Exactly one of the two tests passes for either value of facing, so the hop is attached once.
    if (facing == Facing::AfterHop) {
        hopper(pirate, hop);
    }
    pirate.attach<FaceToPlayerBehaviorComponent>();
    if (facing == Facing::BeforeHop) {
        hopper(pirate, hop);
    }
    monsterShotDamage(pirate);
    pirate.visibilityFromShape(shapes::pirateMonsterVisibility);
    return pirate.id();
}

} // namespace

EntityId createPirateMonsterGhostGreen()
{
    return createGhost("monsters/ghostGreen.png", shapes::ghostGreenShape);
}

EntityId createPirateMonsterGhostCyan()
{
    return createGhost("monsters/ghostCyan.png", shapes::ghostCyanShape);
}

EntityId createPirateMonsterGhostTransparent()
{
    return createGhost("monsters/ghostTransparent.png", shapes::ghostTransparentShape);
}

EntityId createBouncingPirateMonsterCaptain1()
{
    return createBouncer("monsters/captain1.png", shapes::captain1Shape, CaptainHop, Facing::AfterHop);
}

EntityId createBouncingPirateMonsterCaptain2()
{
    return createBouncer("monsters/captain2.png", shapes::captain2Shape, CaptainHop, Facing::AfterHop);
}

EntityId createBouncingPirateMonsterSkeleton1()
{
    return createBouncer("monsters/skeleton1.png", shapes::skeleton1Shape, SkeletonHop, Facing::BeforeHop);
}

EntityId createBouncingPirateMonsterSkeleton2()
{
    return createBouncer("monsters/skeleton2.png", shapes::skeleton2Shape, SkeletonHop, Facing::BeforeHop);
}

EntityId createCaptain1inStaticPlatform()
{
    // The recipe is passed as a function, not as a finished monster, so the helper itself decides
    // when the monster is made.
    return createMonsterInStaticPlatform(createBouncingPirateMonsterCaptain1);
}

EntityId createSkeleton1inStaticPlatform()
{
    return createMonsterInStaticPlatform(createBouncingPirateMonsterSkeleton1);
}

EntityId createCaptain2inStaticPlatform()
{
    return createMonsterInStaticPlatform(createBouncingPirateMonsterCaptain2);
}

EntityId createSkeleton2inStaticPlatform()
{
    return createMonsterInStaticPlatform(createBouncingPirateMonsterSkeleton2);
}

void addPirateRows()
{
    // Each row ties a key to an icon and a recipe without arguments. The icon paths name the
    // "original" folder outright, unlike the frame names in the recipes, which are looked up in
    // the theme.
    EntityFactory::addEntryToMap("ghostG", "original/monsters/ghostGreen.png", createPirateMonsterGhostGreen);
    EntityFactory::addEntryToMap("ghostC", "original/monsters/ghostCyan.png", createPirateMonsterGhostCyan);
    EntityFactory::addEntryToMap(
        "ghostT", "original/monsters/ghostTransparent.png", createPirateMonsterGhostTransparent);
    EntityFactory::addEntryToMap("capt1", "original/monsters/captain1.png", createCaptain1inStaticPlatform);
    EntityFactory::addEntryToMap("skel1", "original/monsters/skeleton1.png", createSkeleton1inStaticPlatform);
    EntityFactory::addEntryToMap("capt2", "original/monsters/captain2.png", createCaptain2inStaticPlatform);
    EntityFactory::addEntryToMap("skel2", "original/monsters/skeleton2.png", createSkeleton2inStaticPlatform);
}

} // namespace kz2
