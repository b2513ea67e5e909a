/*
 * Builds a buffalo that stands on a host platform and logs that roll as free bodies. The buffalo
 * is drawn from a scene, and its visibility and its body follow named nodes of that scene. Each
 * log goes through one shared recipe that gives it two physics bodies, a dynamic one that moves it
 * and a kinematic one that senses touches. The upright and the lying log differ only in the
 * rotation of the node.
 */
#include "Recipes/LogRecipes.h"

#include "Components/Monsters/Buffalo.h"
#include "Components/Monsters/Health.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Platforms/LogTrunk.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Game/SoundComponents.h"
#include "Recipes/SharedSteps.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include <box2d/box2d.h>

namespace kz2 {
namespace {

constexpr float LogGravityScale = 6.0f; // times the world's gravity
constexpr float LyingDegrees = -90.0f;

} // namespace

EntityId createBuffalo(EntityId host)
{
    Recipe buffalo(EntityType::Buffalo, EntityClass::Monster, EntityLayer::Monsters);
    eng::Node* scene = buffalo.sceneNode(BuffaloWalkComponent::SceneName);
    if (scene) {
        scene->setName(BuffaloWalkComponent::NodeName);
    }
    auto* visibility = buffalo.visibilityFromShape(shapes::buffaloVisibilityShape);
    if (eng::Node* body = findSceneNode(scene, BuffaloWalkComponent::SceneName, "body")) {
        // Visibility is measured from the body node, which moves with the walk, and not from the
        // root of the scene.
        visibility->setReferenceNode(body, false);
    }
    // Without its head in the scene the body follows the whole buffalo.
    buffalo.monsterBody(
        shapes::buffaloHeadShape, findSceneNode(scene, BuffaloWalkComponent::SceneName, "head"));
    standardMonsterHealth(buffalo);
    monsterShotDamage(buffalo);
    buffalo.attach<HeadBounceBehaviorComponent>();
    buffalo.attach<AudioNearbyComponent>();
    buffalo.attach<PlatformChildObjectBehaviorComponent>();
    buffalo.attach<BuffaloWalkComponent>();
    placeOnHostSprite(host, buffalo.id(), {0.0f, 0.0f});
    return buffalo.id();
}

EntityId createBuffaloOnPlatform()
{
    const EntityId platform = createStaticPlatform();
    // The buffalo's id is dropped here: it is tied to the platform by its placement, and the
    // platform is what the caller gets.
    createBuffalo(platform);
    return platform;
}

EntityId createLogTrunk(const char* frameName, std::uint64_t bodyShape, std::uint64_t contactShape)
{
    Recipe log(EntityType::LogTrunk, EntityClass::SceneObject, EntityLayer::Projectiles);
    log.themedSprite(frameName);
    // The body moves the log, and its touches are plain contacts, so that the log hears when each
    // begins: the precise pass carries no beginnings.
    auto* rolling = log.attach<PhysicsComponent>();
    rolling->configureForCollisions(bodyShape, CollisionType::Dynamic, false, true, false);
    // The log wears two physics components, so asking for one by type would not say which. The id
    // pins down the rolling one, for the settings below and for the log's own component.
    const ComponentId rollingId = rolling->getComponentId();
    log.attach<PhysicsComponent>()->configureForCollisions(
        contactShape, CollisionType::Kinematic, true, false, false);
    if (b2Body* body = static_cast<PhysicsComponent*>(rollingId.resolve())->getBody()) {
        body->SetGravityScale(LogGravityScale);
        // Without this the body could slide and fall but not turn, and the log would not tumble.
        body->SetFixedRotation(false);
    }
    monsterShotDamage(log);
    // A shot log fades away without a puff and without counting as a kill.
    log.attach<HealthComponent>()->setDestroySelfOnZeroHealth(true);
    // Hands over the id of the rolling body, not of the contact body attached after it.
    log.attach<LogTrunkComponent>()->_bodyComponent = rollingId;
    log.scrollable();
    log.visibilityFromShape(bodyShape);
    return log.id();
}

EntityId createLog()
{
    return createLogTrunk("log.png", shapes::logBodyShape, shapes::logContactShape);
}

EntityId createVerticalLog()
{
    return createLogTrunk("log-trunk.png", shapes::logTrunkBodyShape, shapes::logTrunkContactShape);
}

EntityId createHorizontalLog()
{
    const EntityId log = createVerticalLog();
    if (eng::Node* node = Recipe(log).node()) {
        // Turns the finished upright log, so both share one frame and one pair of shapes.
        node->setRotation(LyingDegrees);
    }
    return log;
}

} // namespace kz2
