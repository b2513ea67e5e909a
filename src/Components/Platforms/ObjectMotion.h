#pragma once

#include "Core/Entity.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"

namespace kz2 {

// The node through which an entity is drawn and placed; null for a stale id.
inline eng::Node* entityNode(EntityId id)
{
    const Transform* transform = Entity::getTransform(id);
    return transform ? transform->getNode() : nullptr;
}

// The picture of an entity that draws through a sprite component; null without one.
inline eng::Sprite* entitySprite(EntityId id)
{
    const auto* sprite = Entity::getComponent<SpriteComponent>(id);
    return sprite ? sprite->getSprite() : nullptr;
}

// An angle in degrees that left [0, 360) by less than a turn, brought back.
constexpr float normalizeAngle(float rotation)
{
    if (rotation >= 360.0f) {
        return rotation - 360.0f;
    }
    return rotation < 0.0f ? rotation + 360.0f : rotation;
}

// A tumbling object's next angle in degrees: last frame's angle brought back into [0, 360), then
// turned by `spin` degrees a reference frame for f reference frames.
constexpr float advanceSpin(float rotation, float spin, float f)
{
    return normalizeAngle(rotation) + spin * f;
}

// Turns a tumbling node on by its spin and answers the angle it now shows.
inline float turnNode(eng::Node* node, float rotation, float spin, float f)
{
    const float turned = advanceSpin(rotation, spin, f);
    node->setRotation(turned);
    return turned;
}

// The distance covered in f reference frames from speed v under the constant acceleration a.
constexpr float uniformlyAcceleratedStep(float v, float a, float f)
{
    return v * f + a * f * f / 2.0f;
}

} // namespace kz2
