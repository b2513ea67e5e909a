#include "Recipes/LumberRecipes.h"

#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/Recipe.h"
#include "Render/Sprite.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr float AxeTurnSeconds = 0.15f;
constexpr float AxeTurnDegrees = 180.0f;

} // namespace

EntityId createAxeProjectile()
{
    Recipe axe(EntityType::Projectile, EntityClass::Projectile, EntityLayer::Projectiles);
    axe.themedSprite("axe.png");
    axe.body(shapes::axeCollision, CollisionType::Dynamic, true);
    axe.attach<AppliedGravityProjectileBehaviorComponent>();
    axe.scrollable();
    // It goes once its whole rectangle has left the screen, not when its centre does.
    axe.visibilityFromShape(shapes::axeVisibility)->useAABBRect = true;
    if (eng::Sprite* sprite = axe.sprite()) {
        sprite->runAction(
            eng::RepeatForeverAction::create(eng::RotateBy::create(AxeTurnSeconds, AxeTurnDegrees)));
    }
    return axe.id();
}

} // namespace kz2
