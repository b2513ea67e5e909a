#include "Effects/LumberEffects.h"

#include "Components/Player/ParabolaShoot.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Physics/PhysicsComponent.h"
#include "EngineExt/NodeHelpers.h"
#include "Recipes/LumberRecipes.h"
#include "kz2/ShapeNames.h"

namespace kz2 {

void LumberEffects::handleMessage(Message& message)
{
    const SuitCall call = readSuitCall(message, ThemeKey);
    if (call == SuitCall::NotASuitChange) {
        return;
    }
    if (_state == ThemeState::Active) {
        leave();
    } else if (call == SuitCall::OwnKey) {
        enter();
    }
}

void LumberEffects::enter()
{
    _heroId = Globals::getPlayerEntityId();
    // The recipe goes in before the shooter wakes, so that its first throw is already an axe.
    if (auto* shooter = createComponent<ParabolaShootComponent>(_heroId)) {
        shooter->setProjectileFactoryFunction(createAxeProjectile);
        shooter->awake();
        swapInShooter(_heroId, shooter);
    }
    _state = ThemeState::Active;
    // Without an arm in the hero's figure the body follows the hero itself.
    eng::Node* arm = findFirstNodeWithName(ArmNode, _heroId);
    auto* body = createComponent<PhysicsComponent>(_heroId);
    if (!body) {
        return;
    }
    body->configureForCollisions(shapes::lumberArmShape, CollisionType::Dynamic, false, false, false);
    if (arm) {
        body->setNode(arm);
    }
    _bodyId = body->getComponentId();
}

void LumberEffects::leave()
{
    _state = ThemeState::Idle;
    handBackShooter<ParabolaShootComponent>(Globals::getPlayerEntityId());
    if (_bodyId.resolve()) {
        Entity::removeComponent(_heroId, _bodyId);
    }
    _bodyId = {};
}

} // namespace kz2
