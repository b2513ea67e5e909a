#pragma once

#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/EntityId.h"
#include "Math/Geometry.h"

#include <cstdint>

namespace eng {
class Node;
class Sprite;
} // namespace eng

namespace kz2 {

class MonoNodeComponent;
class PhysicsComponent;
class SpriteComponent;
class VisibilityComponent;

// The one way recipes assemble an entity: `type`, `class` and `layer` go into its bag first, so that
// components see them in init(); then components are attached in the order their messages arrive.
// A component pointer returned here is for configuring it at once: the next allocation of its type
// may move it.
class Recipe {
public:
    Recipe(std::int32_t type, std::int32_t entityClass, std::int32_t layer);
    // Continues with an entity that another recipe built.
    explicit Recipe(EntityId existing);
    // An entity that is of no `type`: only its class and layer are written.
    static Recipe withoutType(std::int32_t entityClass, std::int32_t layer);

    EntityId id() const { return _id; }
    // The entity's transform node: its sprite's once it has one.
    eng::Node* node() const;
    // The node of the entity's first sprite component; null before one is attached.
    eng::Sprite* sprite() const;

    template<class T> T* attach() { return createComponent<T>(_id); }

    // A sprite showing the frame through the theme folders.
    SpriteComponent* themedSprite(const char* frameName);
    // A sprite of the themed frame added to the entity's sprite; null when either is missing.
    eng::Sprite* themedChild(
        const char* frameName, eng::Vec2 anchor, eng::Vec2 position, int zOrder = 0) const;
    // A sprite showing exactly the named frame.
    SpriteComponent* exactSprite(const char* frameName);
    // A node component holding the node; it becomes the entity's node.
    MonoNodeComponent* holdNode(eng::Node* node);
    // A node component holding a fresh instance of the editor scene; returns the instance.
    eng::Node* sceneNode(const char* sceneName);
    void scrollable();
    VisibilityComponent* visibilityFromShape(std::uint64_t shapeHash);
    // The offset from the frame the entity's sprite now shows.
    VisibilityComponent* visibilityFromFrame();
    VisibilityComponent* visibility(float offset);
    // A body of the named shape, tied to the sprite's node when `bindToSprite`.
    PhysicsComponent* body(std::uint64_t shapeHash, std::int32_t collisionType, bool bindToSprite = false,
        bool physicsDriven = false);
    // A monster body: kinematic, following `reference` when given, and its shape recorded as the one
    // the hero may stomp.
    PhysicsComponent* monsterBody(std::uint64_t shapeHash, eng::Node* reference = nullptr);

    void setInteger(std::uint32_t key, std::int32_t value) const;
    void setFloat(std::uint32_t key, float value) const;

private:
    EntityId _id;
};

// A point in a host sprite's own coordinates: x is half the sprite's width plus a draw from
// [-spread, spread) of the engine's shared random engine, y is fixed; both in points.
eng::Vec2 aroundHostCentre(EntityId host, float spread, float y);

// Puts the child's node into the host's sprite node at `position` and makes it the host's child entity.
void placeOnHostSprite(EntityId host, EntityId child, eng::Vec2 position);

// Stands an attachment on its host: its node joins the host's sprite node at `position`, and it
// becomes the host's child entity. The host learns the height it adds and, when `announce`, its type.
void attachToHost(
    EntityId host, EntityId attachment, eng::Vec2 position, float offsetHeight, bool announce = true);

// Somewhere along the host's sprite, `margin` points clear of either end: a draw of the engine's
// shared random engine.
float alongHost(EntityId host, float margin);
// The height of the host's sprite, 0 when it has none.
float hostHeight(EntityId host);

// Half the width of an entity's sprite, 0 when it has none.
float halfSpriteWidth(EntityId id);

} // namespace kz2
