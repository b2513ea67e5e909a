#include "Recipes/BunnyRecipes.h"

#include "Base/Random.h"
#include "Components/Platforms/BunnyLeavesPlatform.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/Entity.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/EntityFactory.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Render/Sprite.h"
#include "Resources/SceneFileCache.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

// The leaves' own look comes from their scenes: the platform's frame is the same in every theme.
constexpr const char* LeavesPlatformFrame = "bunny/invisible-platform.png";
constexpr const char* EggIcon = "bunny/eggs/egg-0.png";
constexpr const char* EggProjectileFrame = "egg-projectile.png";

BunnyEggType drawEggType()
{
    return static_cast<BunnyEggType>(
        eng::randomInt(static_cast<int>(BunnyEggType::First), static_cast<int>(BunnyEggType::Last)));
}

// The scene joins the parent at the middle of the parent's content, where the scenes are centred.
eng::Node* addSceneAtMiddle(const char* sceneName, eng::Node* parent)
{
    eng::Node* scene = SceneFileCache::getInstance().createNode(sceneName);
    if (scene && parent) {
        const eng::Size size = parent->getContentSize();
        scene->setPosition({size.width * 0.5f, size.height * 0.5f});
        parent->addChild(scene);
    }
    return scene;
}

// Children draw above their parent, so the egg goes under the platform and the leaves under the egg:
// the leaves cover it.
void dressWithLeaves(Recipe& platform, bool withEgg)
{
    eng::Sprite* sprite = platform.sprite();
    if (withEgg) {
        const BunnyEggType egg = drawEggType();
        eng::Node* eggScene = addSceneAtMiddle(bunnyEggScene(egg).c_str(), sprite);
        addSceneAtMiddle(BunnyLeavesPlatformBehaviorComponent::LeavesWithEggScene, eggScene);
        Entity::getComponent<BunnyLeavesPlatformBehaviorComponent>(platform.id())->setEggType(egg);
    } else {
        addSceneAtMiddle(BunnyLeavesPlatformBehaviorComponent::LeavesScene, sprite);
    }
}

Recipe leavesPlatform(std::int32_t type, bool withEgg)
{
    Recipe platform(type, EntityClass::Platform, EntityLayer::Platforms);
    platform.exactSprite(LeavesPlatformFrame);
    // The popped egg rises over the leaves, so a platform with one stays on screen a little longer.
    platform.visibilityFromShape(withEgg ? shapes::bunnyLeavesEggVisibility : shapes::platformShape);
    platform.attach<BunnyLeavesPlatformBehaviorComponent>();
    dressWithLeaves(platform, withEgg);
    platform.scrollable();
    platform.body(shapes::platformTopShape, CollisionType::Static, true);
    platform.body(shapes::platformShape, CollisionType::Static, true);
    return platform;
}

} // namespace

EntityId createBunnyLeavesPlatform(bool withEgg)
{
    return leavesPlatform(EntityType::BunnyLeavesPlatform, withEgg).id();
}

EntityId createBunnyLeavesPlatformWithEgg()
{
    return createBunnyLeavesPlatform(true);
}

EntityId createBunnyLeavesMovingPlatform(bool withEgg, float speed)
{
    Recipe platform = leavesPlatform(EntityType::BunnyLeavesMovingPlatform, withEgg);
    platform.attach<MovingPlatformBehaviorComponent>()->setMovingSpeed(speed);
    return platform.id();
}

EntityId createBunnyProjectile()
{
    Recipe egg(EntityType::Projectile, EntityClass::Projectile, EntityLayer::Projectiles);
    egg.themedSprite(EggProjectileFrame);
    egg.body(shapes::eggProjectileCollision, CollisionType::Dynamic);
    egg.attach<AppliedGravityProjectileBehaviorComponent>();
    egg.scrollable();
    egg.visibilityFromShape(shapes::eggProjectileCollision)->useAABBRect = true;
    return egg.id();
}

void addBunnyRows()
{
    EntityFactory::addEntryToMap("egg", EggIcon, createBunnyLeavesPlatformWithEgg);
}

} // namespace kz2
