/*
 * Builds a proxy entity that takes over another entity's properties and place, but has its own
 * type and class and keeps the former ones under separate keys.
 */
#include "Recipes/RivalRecipes.h"

#include "Components/Platforms/ObjectMotion.h"
#include "Components/Player/RivalJump.h"
#include "Core/Entity.h"
#include "Core/ScrollableComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/Recipe.h"
#include "Scene/Node.h"

namespace kz2 {

EntityId createAIProxyEntity(EntityId replaced)
{
    const std::int32_t type = Entity::getIntegerProperty(replaced, Key::Type);
    const std::int32_t entityClass = Entity::getIntegerProperty(replaced, Key::Class);
    const EntityId proxy = Entity::create();
    // The whole bag goes over first. The overrides below must follow it, or this assignment would
    // bring back the replaced type and class.
    Entity::getPropertyBag(proxy) = Entity::getPropertyBag(replaced);
    Recipe recipe(proxy);
    recipe.setInteger(Key::Type, EntityType::AIProxy);
    recipe.setInteger(Key::Class, EntityClass::AIProxy);
    recipe.setInteger(Key::ProxyForType, type);
    recipe.setInteger(Key::ProxyForClass, entityClass);
    recipe.attach<AIProxyComponent>();
    recipe.attach<ScrollableComponent>();
    if (const eng::Node* original = entityNode(replaced)) {
        const eng::Node* parent = original->getParent();
        // A node's position is relative to its parent: (10, 20) under an unturned, unscaled parent
        // at (100, 200) becomes (110, 220) in world space.
        recipe.node()->setPosition(
            parent ? parent->convertToWorldSpace(original->getPosition()) : original->getPosition());
    }
    return proxy;
}

} // namespace kz2
