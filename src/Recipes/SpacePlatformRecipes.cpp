/*
 * Builds the space world's platforms and the loose rock that a broken one sheds. The destroyable
 * platform extends a finished static platform, while the others are put together from sprite,
 * behaviour, visibility and bodies. The two rock platforms share their first steps and their
 * crumbling behaviour, and differ in that one stands on static bodies and the other floats on a
 * dynamic one.
 */
#include "Recipes/SpacePlatformRecipes.h"

#include "Components/Platforms/CrumblingPlatforms.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/ZeroGravityPlatform.h"
#include "Core/Entity.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Recipes/SharedSteps.h"
#include "Utils/SceneQueries.h"
#include "kz2/ShapeNames.h"

#include <box2d/box2d.h>

namespace kz2 {
namespace {

constexpr const char* RockPlatformFrame = "crumbling-platform/crumbling-platform.png";
constexpr float FloatingPiecesGravityScale = 0.2f; // of the plain rock's fall
constexpr float DriftDamping = 0.1f; // linear, until a bounce sets its own
constexpr float Grip = 100.0f; // friction of the floating body's fixtures

// Gives the platform two static bodies, one for its top and one for the whole slab. The floating
// platform does without this helper because its slab has to be dynamic.
void standardBodies(Recipe& platform)
{
    platform.body(shapes::platformTopShape, CollisionType::Static);
    platform.body(shapes::platformShape, CollisionType::Static);
}

// Returns an unfinished platform: the caller still has to add behaviour, visibility and bodies
// through the same Recipe.
Recipe rockPlatform()
{
    Recipe platform(EntityType::BrokenPlatform, EntityClass::Platform, EntityLayer::Platforms);
    platform.themedSprite(RockPlatformFrame);
    platform.scrollable();
    return platform;
}

} // namespace

EntityId createSpaceMonsterDestroyablePlatformEntity()
{
    // A Recipe made from an id continues that entity, so everything below is added to the static
    // platform itself.
    Recipe platform(createStaticPlatform());
    Entity::setBoolProperty(platform.id(), Key::IsMonsterDestroyablePlatform, true);
    platform.body(shapes::destroyablePlatformTarget, CollisionType::Static);
    monsterShotDamage(platform);
    standardMonsterHealth(platform, 1);
    return platform.id();
}

EntityId createSpaceCheesePlatformEntity()
{
    Recipe platform(EntityType::DisappearingPlatform, EntityClass::Platform, EntityLayer::Platforms);
    platform.themedSprite("cheese-platform/cheese-platform.png");
    platform.scrollable();
    platform.attach<PlayerJumpContactBounceComponent>();
    platform.visibilityFromShape(shapes::platformShape);
    standardBodies(platform);
    platform.attach<CheesePlatformBehaviorComponent>();
    return platform.id();
}

EntityId createSpaceCrumblingPlatformEntity()
{
    Recipe platform = rockPlatform();
    platform.attach<CrumblingPlatformBehaviorComponent>();
    platform.visibilityFromShape(shapes::platformShape);
    standardBodies(platform);
    return platform.id();
}

EntityId createSpaceBrokenPlatformEntity()
{
    Recipe platform = rockPlatform();
    platform.attach<CrumblingPlatformBehaviorComponent>()->_piecesGravityScale = FloatingPiecesGravityScale;
    // Menus show the platform at rest.
    if (getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Gameplay)) {
        platform.attach<ZeroGravityPlatformBehaviorComponent>();
    }
    platform.visibilityFromShape(shapes::platformShape);
    platform.body(shapes::platformTopShape, CollisionType::Static);
    // The slab is dynamic so that it can be pushed, while the top stays a static body of its own.
    PhysicsComponent* floating
        = platform.body(shapes::spacePlatformBodyShape, CollisionType::Dynamic, true, true);
    if (b2Body* body = floating->getBody()) {
        // Without gravity the slab hovers, and with fixed rotation it stays level when hit off
        // centre. Damping of 0.1 takes roughly a tenth of its speed each second, so a push fades
        // slowly.
        body->SetGravityScale(0.0f);
        body->SetFixedRotation(true);
        body->SetLinearDamping(DriftDamping);
        // Box2D keeps friction per fixture, so each one is set. Its default mixing takes the root
        // of the product: 100 against 0.25 gives 5.
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            fixture->SetFriction(Grip);
        }
    }
    return platform.id();
}

// The piece gets no physics body, so its fall is left to the fall component and it collides with
// nothing in Box2D.
EntityId createSpaceCrumblingPlatformRockPieceEntity()
{
    Recipe piece(
        EntityType::SpaceCrumblingPlatformRockPiece, EntityClass::SceneObject, EntityLayer::Platforms);
    piece.themedSprite(RockPlatformFrame);
    piece.scrollable();
    piece.attach<FallBehaviorComponent>();
    piece.visibilityFromShape(shapes::platformShape);
    return piece.id();
}

} // namespace kz2
