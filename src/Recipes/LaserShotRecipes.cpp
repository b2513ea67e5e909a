#include "Recipes/LaserShotRecipes.h"

#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/Recipe.h"
#include "kz2/ShapeNames.h"

#include <cstdint>

namespace kz2 {
namespace {

// Every laser bolt is this recipe; suits differ in the bolt's frame and shape.
EntityId laserShot(const char* frame, std::uint64_t shape)
{
    Recipe shot(EntityType::Projectile, EntityClass::Projectile, EntityLayer::Projectiles);
    shot.themedSprite(frame);
    shot.body(shape, CollisionType::Dynamic);
    // The shooter gives the trajectory.
    shot.attach<ConstantTrajectoryProjectileBehaviorComponent>();
    shot.scrollable();
    shot.visibilityFromShape(shape)->useAABBRect = true;
    return shot.id();
}

} // namespace

EntityId createSpaceProjectile()
{
    return laserShot("laser-kz.png", shapes::spaceLaserCollision);
}

EntityId createMechProjectile()
{
    return laserShot("mech-projectile.png", shapes::mechProjectileCollision);
}

} // namespace kz2
