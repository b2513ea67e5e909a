#include "Recipes/BeachRecipes.h"

#include "Base/Random.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Components/Platforms/ThemedDecorations.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr float PalmMargin = 50.0f; // points clear of either end of the host
constexpr float PalmSink = 6.0f; // points the trunk's foot stands below the host's top
constexpr int GroundDraws = 100; // a draw from [0, 100]: below half is grass, else sand
constexpr int GrassBelow = 50;

template<class Animation> EntityId createPalm(EntityId host, std::int32_t type, std::uint64_t shape)
{
    Recipe palm(type, EntityClass::SceneObject, EntityLayer::Platforms);
    const eng::Node* node = palm.sceneNode(Animation::SceneName);
    // Measured while the palm stands alone, so the box is relative to its own position.
    const eng::Rect box = node ? node->getCascadeBoundingBox() : eng::Rect {};
    placeOnHostSprite(host, palm.id(), {alongHost(host, PalmMargin), hostHeight(host) - PalmSink});
    palm.attach<PlatformChildObjectBehaviorComponent>();
    palm.attach<Animation>();
    palm.attach<VisibilityComponent>()->setAABBRect(box);
    palm.body(shape, CollisionType::Static);
    return palm.id();
}

} // namespace

EntityId createCoconutPalmTree(EntityId host)
{
    return createPalm<CoconutPalmTreeAnimationComponent>(
        host, EntityType::CoconutPalmTree, shapes::coconutPalmTreeShape);
}

EntityId createDualPalmTree(EntityId host)
{
    return createPalm<DualPalmTreeAnimationComponent>(
        host, EntityType::DualPalmTree, shapes::dualPalmTreeShape);
}

EntityId createStaticPlatformWithCoconutPalmTree()
{
    const EntityId host = onNewStaticPlatform(createCoconutPalmTree);
    if (auto* sprite = Entity::getComponent<SpriteComponent>(host)) {
        const bool grass = eng::randomInt(0, GroundDraws) < GrassBelow;
        sprite->loadWithSpriteFrameForTheme(
            grass ? "platforms/grass-platform.png" : "platforms/still-sand-platform.png");
    }
    return host;
}

EntityId createStaticPlatformWithDualPalmTree()
{
    return onNewStaticPlatform(createDualPalmTree);
}

} // namespace kz2
