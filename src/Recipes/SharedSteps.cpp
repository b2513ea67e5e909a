/*
 * Holds the steps that several recipes have in common: health and shot damage for a monster, a
 * loose physics piece, a checked node lookup, and a monster mounted on a platform. The health and
 * damage steps add components to a Recipe the caller has already begun, while the creating
 * functions assemble entities and return an id. The zero-health callback holds the monster's id
 * and not the Recipe, so it can run after the Recipe is gone.
 */
#include "Recipes/SharedSteps.h"

#include "Base/Report.h"
#include "Components/Monsters/Health.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/SceneUtilityRecipes.h"
#include "Render/GLProgram.h" // the health component holds program states
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "Utils/Hash.h"

namespace kz2 {
namespace {

constexpr float PieceGravityScale = 8.0f; // times the world's gravity
constexpr float MonsterStandHeight = 50.0f; // points above the platform sprite's top
constexpr const char* MonsterDamageSound = "monster-damage";

} // namespace

void standardMonsterHealth(Recipe& monster, std::int32_t points, bool hitShader)
{
    auto* component = monster.attach<HealthComponent>();
    // Zero leaves the component's own starting health untouched instead of setting it to nothing.
    if (points != 0) {
        component->setHealthPoints(points);
    }
    component->setDestroySelfOnZeroHealth(true);
    component->useHitShader = hitShader;
    component->setActionOnZeroHealth([id = monster.id()] { createAndAddPuffOnZeroHealth(id); });
}

void monsterShotDamage(Recipe& monster)
{
    monster.attach<ProjectileDamageComponent>()->setDamageAudioFilename(MonsterDamageSound);
}

EntityId createScenePhysicsPiece(eng::Sprite* sprite, const char* shapeName, std::int32_t type)
{
    const std::uint64_t shape = sdbm(shapeName == nullptr ? "" : shapeName);
    Recipe piece(type, EntityClass::SceneObject, EntityLayer::Items);
    piece.attach<SpriteComponent>()->setNode(sprite, false);
    auto* body = piece.attach<PhysicsComponent>();
    body->configureForCollisions(shape, CollisionType::Dynamic, false, true, false);
    // The gravity and rotation settings are skipped when the component has no body.
    if (b2Body* physical = body->getBody()) {
        physical->SetGravityScale(PieceGravityScale);
        physical->SetFixedRotation(false);
    }
    piece.visibilityFromShape(shape);
    piece.scrollable();
    return piece.id();
}

EntityId createScenePhysicsPiece(const char* frameName, const char* shapeName, std::int32_t type)
{
    eng::Sprite* sprite = resourceHelper::getSpriteForTheme(frameName);
    return createScenePhysicsPiece(sprite ? sprite : eng::Sprite::create(), shapeName, type);
}

eng::Node* requiredSceneNode(eng::Node* scene, const char* sceneName, const char* nodeName)
{
    eng::Node* found = scene ? findFirstNodeWithName(nodeName, scene) : nullptr;
    // A null scene gives null without a report; only a scene that exists but lacks the node is
    // reported.
    if (scene && !found) {
        eng::reportfOnce("skeno/{}.scene: no node \"{}\"", sceneName, nodeName);
    }
    return found;
}

EntityId createMonsterInStaticPlatform(EntityId (*createMonster)())
{
    const EntityId host = createStaticPlatform();
    const EntityId monster = createMonster();
    Recipe(monster).attach<PlatformChildObjectBehaviorComponent>();
    const auto* hostSprite = Entity::getComponent<SpriteComponent>(host);
    const eng::Node* hostNode = hostSprite ? hostSprite->getNode() : nullptr;
    const eng::Size size = hostNode ? hostNode->getContentSize() : eng::Size {};
    constexpr float Half = 0.5f;
    // A host sprite of 100 by 20 points gives (50, 70). Without a sprite or node the size is zero
    // and the place is (0, 50).
    placeOnHostSprite(host, monster, {size.width * Half, size.height + MonsterStandHeight});
    return host;
}

} // namespace kz2
