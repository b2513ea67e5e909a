/*
 * Builds platforms and monsters that fall through the game-over screen as physics bodies. The two
 * platforms are assembled step by step in their own functions, while the three monsters hand a
 * scene name, an offset and two shapes to one shared helper. Every body is made by tumblingBody(),
 * so a change there reaches the whole set.
 */
#include "Game/GameOverDecor.h"

#include "Components/Platforms/BrokenPlatform.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Game/AnimationComponents.h"
#include "Render/Sprite.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

namespace kz2::gameOverEntities {
namespace {

constexpr eng::Size PlatformSize {120, 36}; // points
constexpr eng::Vec2 CentredAnchor {0.5f, 0.5f};
constexpr std::uint16_t HitsPlatforms = 0x4; // collision categories the decor adds to its mask
constexpr std::uint16_t HitsMonsters = 0x10;

// A body that falls and turns under physics and knocks into other decor.
PhysicsComponent* tumblingBody(Recipe& decor, std::uint64_t shape)
{
    auto* body = decor.attach<PhysicsComponent>();
    body->configureForCollisions(shape, CollisionType::Dynamic, false, true, false);
    // Together the two calls widen the mask by 0x4 | 0x10 = 0x14.
    body->addCollisionsMask(HitsPlatforms);
    body->addCollisionsMask(HitsMonsters);
    return body;
}

// A classic monster's editor scene, set off inside a container so that the body turns about it.
EntityId tumblingMonster(std::int32_t type, const char* sceneName, eng::Vec2 offset,
    std::uint64_t visibilityShape, std::uint64_t bodyShape)
{
    Recipe monster(type, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* container = eng::Node::create();
    // Without a scene the container stays empty, yet the monster still gets its shape, loop and
    // body, and the caller still gets an id.
    if (eng::Node* scene = SceneFileCache::getInstance().createNode(sceneName)) {
        // With {0, -75} the scene's origin lies 75 points below the container's, which is the
        // point the body turns about.
        scene->setPosition(offset);
        container->addChild(scene);
    }
    monster.holdNode(container);
    // Visibility and the body below must refer to the same container, or culling would follow a
    // different node from the one that physics moves.
    monster.visibilityFromShape(visibilityShape)->setReferenceNode(container, false);
    auto* loop = monster.attach<PlayLoopAnimationComponent>();
    // One name serves both the node and its timeline, so the two have to stay named alike.
    loop->timelineFileName = sceneName;
    loop->animationName = "idle";
    tumblingBody(monster, bodyShape)->setNode(container);
    return monster.id();
}

} // namespace

EntityId createStaticPlatform()
{
    Recipe platform(EntityType::StaticPlatform, EntityClass::Platform, EntityLayer::Platforms);
    platform.themedSprite("platforms/static-platform.png");
    platform.visibilityFromShape(shapes::platformShape);
    tumblingBody(platform, shapes::platformShape);
    return platform.id();
}

EntityId createBrokenPlatform()
{
    Recipe platform(EntityType::BrokenPlatform, EntityClass::Platform, EntityLayer::Platforms);
    platform.attach<SpriteComponent>();
    if (eng::Sprite* sprite = platform.sprite()) {
        sprite->setContentSize(PlatformSize);
        // Centred, the 120 by 36 sprite reaches 60 points to either side and 18 up and down from
        // the node's position.
        sprite->setAnchorPoint(CentredAnchor);
    }
    platform.visibilityFromShape(shapes::platformShape);
    platform.attach<BrokenPlatformBehaviorComponent>()->_countsForAchievement = false;
    tumblingBody(platform, shapes::platformShape);
    addBrokenPlatformHalves(platform.id());
    return platform.id();
}

EntityId createClassicGreenJumperMonster()
{
    return tumblingMonster(EntityType::ClassicGreenJumperMonster, "biggreenmonster", {0, -75},
        shapes::biggreenmonsterVisibility, shapes::biggreenmonsterCollision);
}

EntityId createClassicFlyingCyclopMonster()
{
    return tumblingMonster(EntityType::ClassicFlyingCyclopMonster, "flyingcyclops", {0, -55},
        shapes::flyingcyclopsVisibility, shapes::flyingcyclopsCollision);
}

EntityId createClassicWiggleMonster()
{
    return tumblingMonster(EntityType::ClassicWiggleMonster, "wigglemonster", {0, -75},
        shapes::wigglemonsterVisibility, shapes::wigglemonsterCollision);
}

} // namespace kz2::gameOverEntities
