#include "Recipes/LaserShotRecipes.h"

#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/Recipe.h"
#include "Recipes/MechRecipes.h"
#include "kz2/ShapeNames.h"

#include <cstdint>

namespace kz2 {
namespace {

// Every laser bolt is this recipe; suits differ in the bolt's frame and shape. `exact` names the frame
// as it stands, not through the theme folders.
EntityId laserShot(const char* frame, std::uint64_t shape, bool exact = false)
{
    Recipe shot(EntityType::Projectile, EntityClass::Projectile, EntityLayer::Projectiles);
    if (exact) {
        shot.exactSprite(frame);
    } else {
        shot.themedSprite(frame);
    }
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
    return laserShot(mechArtFrameName("mech-projectile.png").c_str(), shapes::mechProjectileCollision, true);
}

} // namespace kz2
