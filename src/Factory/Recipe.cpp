/*
 * Assembles entities step by step: a Recipe holds nothing but an entity id, and its methods write
 * properties or attach configured components to that entity. Copies and temporaries of a Recipe
 * are therefore cheap and act on the same entity. Steps that read the sprite, such as themedChild,
 * visibilityFromFrame and a bound body, need the sprite attached first. The free functions place
 * one entity on another's sprite and work out positions along it.
 */
#include "Factory/Recipe.h"

#include "Base/Random.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"

namespace kz2 {

Recipe::Recipe(std::int32_t type, std::int32_t entityClass, std::int32_t layer)
    : _id(Entity::create())
{
    Entity::setIntegerProperty(_id, Key::Type, type);
    Entity::setIntegerProperty(_id, Key::Class, entityClass);
    Entity::setIntegerProperty(_id, Key::Layer, layer);
}

// Only stores the id; type, class and layer keep the values they already have.
Recipe::Recipe(EntityId existing)
    : _id(existing)
{
}

// Goes through the constructor for an existing id, because the other one would write a type.
Recipe Recipe::withoutType(std::int32_t entityClass, std::int32_t layer)
{
    Recipe recipe(Entity::create());
    recipe.setInteger(Key::Class, entityClass);
    recipe.setInteger(Key::Layer, layer);
    return recipe;
}

eng::Node* Recipe::node() const
{
    const Transform* transform = Entity::getTransform(_id);
    return transform ? transform->getNode() : nullptr;
}

eng::Sprite* Recipe::sprite() const
{
    const auto* component = Entity::getComponent<SpriteComponent>(_id);
    return component ? component->getSprite() : nullptr;
}

SpriteComponent* Recipe::themedSprite(const char* frameName)
{
    auto* component = attach<SpriteComponent>();
    component->loadWithSpriteFrameForTheme(frameName);
    return component;
}

// Position is in the host sprite's own coordinates. The entity needs its sprite before this call;
// otherwise the result is null and nothing is added.
eng::Sprite* Recipe::themedChild(
    const char* frameName, eng::Vec2 anchor, eng::Vec2 position, int zOrder) const
{
    eng::Sprite* host = sprite();
    eng::Sprite* child = resourceHelper::getSpriteForTheme(frameName);
    if (!host || !child) {
        return nullptr;
    }
    child->setAnchorPoint(anchor);
    child->setPosition(position);
    host->addChild(child, zOrder);
    return child;
}

SpriteComponent* Recipe::exactSprite(const char* frameName)
{
    auto* component = attach<SpriteComponent>();
    component->loadWithSpriteFrame(frameName);
    return component;
}

MonoNodeComponent* Recipe::holdNode(eng::Node* node)
{
    auto* component = attach<MonoNodeComponent>();
    component->setNode(node, false);
    return component;
}

eng::Node* Recipe::sceneNode(const char* sceneName)
{
    eng::Node* node = SceneFileCache::getInstance().createNode(sceneName);
    holdNode(node);
    return node;
}

void Recipe::scrollable()
{
    attach<ScrollableComponent>();
}

VisibilityComponent* Recipe::visibilityFromShape(std::uint64_t shapeHash)
{
    auto* component = attach<VisibilityComponent>();
    component->setVisibilityOffsetUsingShape(shapeHash);
    return component;
}

VisibilityComponent* Recipe::visibilityFromFrame()
{
    // The frame is read once, at this call, so a frame shown later does not change the offset.
    // Without a sprite a null frame is passed on.
    const eng::Sprite* shown = sprite();
    auto* component = attach<VisibilityComponent>();
    component->setVisibilityOffsetUsingSpriteFrame(shown ? shown->getSpriteFrame() : nullptr);
    return component;
}

VisibilityComponent* Recipe::visibility(float offset)
{
    auto* component = attach<VisibilityComponent>();
    component->setVisibilityOffset(offset);
    return component;
}

PhysicsComponent* Recipe::body(
    std::uint64_t shapeHash, std::int32_t collisionType, bool bindToSprite, bool physicsDriven)
{
    // Asking to bind before a sprite is attached gives a null reference, and the body is then made
    // without being tied to a node.
    eng::Node* reference = bindToSprite ? sprite() : nullptr;
    auto* component = attach<PhysicsComponent>();
    component->configureForCollisions(shapeHash, collisionType, false, physicsDriven, false);
    if (reference) {
        component->setNode(reference);
    }
    return component;
}

PhysicsComponent* Recipe::monsterBody(std::uint64_t shapeHash, eng::Node* reference)
{
    PhysicsComponent* component = body(shapeHash, CollisionType::Kinematic);
    if (reference) {
        component->setNode(reference);
    }
    // The property holds 32 bits, so whoever compares it with a shape hash must cast that hash the
    // same way.
    setInteger(Key::HeadBounceShape, static_cast<std::int32_t>(component->getShapeHash()));
    return component;
}

void Recipe::setInteger(std::uint32_t key, std::int32_t value) const
{
    Entity::setIntegerProperty(_id, key, value);
}

void Recipe::setFloat(std::uint32_t key, float value) const
{
    Entity::setFloatProperty(_id, key, value);
}

// With a width of 120 and a margin of 20, a draw of 0 gives 20, 0.5 gives 60, and values near 1
// approach 100. The margin should be at most half the width, or the range turns round: a width of
// 0 with the same margin gives points from 20 down towards -20. The draw is made even when the
// host has no sprite.
float alongHost(EntityId host, float margin)
{
    const auto* hostSprite = Entity::getComponent<SpriteComponent>(host);
    const float width
        = hostSprite && hostSprite->getNode() ? hostSprite->getNode()->getContentSize().width : 0.0f;
    return margin + eng::randomReal(0.0f, 1.0f) * (width - 2.0f * margin);
}

float hostHeight(EntityId host)
{
    const auto* hostSprite = Entity::getComponent<SpriteComponent>(host);
    return hostSprite && hostSprite->getNode() ? hostSprite->getNode()->getContentSize().height : 0.0f;
}

float halfSpriteWidth(EntityId id)
{
    const auto* component = Entity::getComponent<SpriteComponent>(id);
    const eng::Sprite* sprite = component ? component->getSprite() : nullptr;
    constexpr float Half = 0.5f;
    return sprite ? sprite->getContentSize().width * Half : 0.0f;
}

eng::Vec2 aroundHostCentre(EntityId host, float spread, float y)
{
    // A spread of 0 or less takes no draw, so the shared random engine does not advance. With a
    // width of 120 and a spread of 10, x falls between 50 and 70.
    const float offset = spread > 0 ? eng::randomReal(-spread, spread) : 0.0f;
    return {halfSpriteWidth(host) + offset, y};
}

void placeOnHostSprite(EntityId host, EntityId child, eng::Vec2 position)
{
    const auto* hostSprite = Entity::getComponent<SpriteComponent>(host);
    const Transform* transform = Entity::getTransform(child);
    eng::Node* node = transform ? transform->getNode() : nullptr;
    if (hostSprite && hostSprite->getNode() && node) {
        node->setPosition(position);
        hostSprite->getNode()->addChild(node);
    }
    // Done even when a node was missing above, so the child belongs to the host entity whether or
    // not it could be placed.
    Entity::addChild(host, child);
}

// Each call overwrites the host's offset height, and its bonus type when announcing, so the last
// attachment counts and heights do not add up. The height is written even when announce is false.
void attachToHost(EntityId host, EntityId attachment, eng::Vec2 position, float offsetHeight, bool announce)
{
    if (announce) {
        Entity::setIntegerProperty(
            host, Key::HasBonusObject, Entity::getIntegerProperty(attachment, Key::Type));
    }
    Entity::setFloatProperty(host, Key::OffsetHeight, offsetHeight);
    placeOnHostSprite(host, attachment, position);
}

} // namespace kz2
