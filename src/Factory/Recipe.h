#pragma once

#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/EntityId.h"

#include <cstdint>

namespace eng {
class Node;
class Sprite;
} // namespace eng

namespace kz2 {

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

    EntityId id() const { return _id; }
    // The entity's transform node: its sprite's once it has one.
    eng::Node* node() const;
    // The node of the entity's first sprite component; null before one is attached.
    eng::Sprite* sprite() const;

    template<class T> T* attach() { return createComponent<T>(_id); }

    // A sprite showing the frame through the theme folders.
    SpriteComponent* themedSprite(const char* frameName);
    // A sprite showing exactly the named frame.
    SpriteComponent* exactSprite(const char* frameName);
    void scrollable();
    VisibilityComponent* visibilityFromShape(std::uint64_t shapeHash);
    // The offset from the frame the entity's sprite now shows.
    VisibilityComponent* visibilityFromFrame();
    VisibilityComponent* visibility(float offset);
    // A body of the named shape, tied to the sprite's node when `bindToSprite`.
    PhysicsComponent* body(std::uint64_t shapeHash, std::int32_t collisionType, bool bindToSprite = false,
        bool physicsDriven = false);
    // A monster body: kinematic, and its shape recorded as the one the hero may stomp.
    PhysicsComponent* monsterBody(std::uint64_t shapeHash);

    void setInteger(std::uint32_t key, std::int32_t value) const;
    void setFloat(std::uint32_t key, float value) const;

private:
    EntityId _id;
};

// Where an attachment stands on its host platform: x is half the host's width plus a draw from
// [-xSpread, xSpread), y is fixed, in the host sprite's points.
struct AttachmentPlace {
    float xSpread = 0; // points
    float y = 0; // points
};

// Places an attachment on its host: the host learns its `type` and the height it adds, the
// attachment's node joins the host's sprite node, and the attachment becomes the host's child.
void attachToHost(EntityId host, EntityId attachment, AttachmentPlace place, float offsetHeight);

// Half the width of an entity's sprite, 0 when it has none.
float halfSpriteWidth(EntityId id);

} // namespace kz2
