#include "Factory/PlatformRecipes.h"

#include "Core/Globals.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/EntityFactory.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include <random>

namespace kz2 {
namespace {

constexpr float DefaultMovingSpeed = 2.0f; // points a frame
constexpr int LoopDirectionDraws = 100; // a draw from [0, 100]: below half goes right
constexpr int LoopRightBelow = 50;
constexpr eng::Size BrokenPlatformSize {120, 36}; // points
constexpr eng::Vec2 CentredAnchor {0.5f, 0.5f};

Recipe startPlatform(std::int32_t type, const char* frameName)
{
    Recipe platform(type, EntityClass::Platform, EntityLayer::Platforms);
    platform.themedSprite(frameName);
    return platform;
}

EntityId createBrokenPiece(EntityId platform, std::int32_t type, const char* frameName,
    std::uint64_t visibilityShape, eng::Vec2 position)
{
    Recipe piece(type, EntityClass::SceneObject, EntityLayer::Platforms);
    piece.themedSprite(frameName);
    piece.visibilityFromShape(visibilityShape);
    if (eng::Node* platformNode = Recipe(platform).sprite()) {
        piece.node()->setPosition(position);
        platformNode->addChild(piece.node());
    }
    Entity::addChild(platform, piece.id());
    return piece.id();
}

} // namespace

EntityId createStaticPlatform()
{
    Recipe platform = startPlatform(EntityType::StaticPlatform, "platforms/static-platform.png");
    platform.scrollable();
    platform.visibilityFromShape(shapes::platformCollision);
    platform.body(shapes::platformTopShape, CollisionType::Static, true);
    platform.body(shapes::platformCollision, CollisionType::Static, true);
    return platform.id();
}

EntityId createMovingPlatform(float speed)
{
    Recipe platform = startPlatform(EntityType::MovingPlatform, "platforms/moving-platform.png");
    (void)speed;
    platform.scrollable();
    platform.visibilityFromShape(shapes::platformCollision);
    platform.body(shapes::platformTopShape, CollisionType::Kinematic);
    platform.body(shapes::platformCollision, CollisionType::Static);
    return platform.id();
}

EntityId createMovingPlatformWithDefaultSpeed()
{
    return createMovingPlatform(DefaultMovingSpeed);
}

EntityId createMovingLoopPlatformWithDefaultSpeed()
{
    // The direction shapes the run, so it comes from the seeded source.
    const int draw = std::uniform_int_distribution<int>(0, LoopDirectionDraws)(Globals::Randomizer);
    const EntityId platform
        = createMovingPlatform(draw < LoopRightBelow ? DefaultMovingSpeed : -DefaultMovingSpeed);
    Entity::setIntegerProperty(platform, Key::Type, EntityType::MovingLoopPlatform);
    return platform;
}

EntityId createBrokenPlatform()
{
    Recipe platform(EntityType::BrokenPlatform, EntityClass::Platform, EntityLayer::Platforms);
    platform.attach<SpriteComponent>();
    if (eng::Sprite* sprite = platform.sprite()) {
        sprite->setContentSize(BrokenPlatformSize);
        sprite->setAnchorPoint(CentredAnchor);
    }
    platform.visibilityFromShape(shapes::platformCollision);
    platform.scrollable();
    platform.body(shapes::platformTopShape, CollisionType::Static);
    platform.body(shapes::platformCollision, CollisionType::Static);
    constexpr eng::Vec2 LeftPiece {30, 18}; // points in the platform sprite
    constexpr eng::Vec2 RightPiece {90, 18};
    createBrokenPiece(platform.id(), EntityType::BrokenPlatformPiece1, "platforms/broken-left-platform.png",
        shapes::brokenLeftPlatformCollision, LeftPiece);
    createBrokenPiece(platform.id(), EntityType::BrokenPlatformPiece2, "platforms/broken-right-platform.png",
        shapes::brokenRightPlatformCollision, RightPiece);
    return platform.id();
}

void addPlatformRows()
{
    EntityFactory::addEntryToMap("static", "original/platforms/static-platform.png", createStaticPlatform);
    EntityFactory::addEntryToMap(
        "moving", "original/platforms/moving-platform.png", createMovingPlatformWithDefaultSpeed);
    EntityFactory::addEntryToMap(
        "movingloop", "original/platforms/moving-platform.png", createMovingLoopPlatformWithDefaultSpeed);
    EntityFactory::addEntryToMap("broken", "editor/broken-platform.png", createBrokenPlatform);
}

} // namespace kz2
