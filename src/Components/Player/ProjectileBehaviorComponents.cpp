#include "Components/Player/ProjectileBehaviorComponents.h"

#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Scene/Node.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr float SlowestThrowFall = -6.0f; // half-scale points per reference frame

eng::Node* nodeOf(EntityId entity)
{
    Transform* transform = Entity::getTransform(entity);
    return transform ? transform->getNode() : nullptr;
}

} // namespace

void ConstantTrajectoryProjectileBehaviorComponent::performBehavior()
{
    if (eng::Node* node = nodeOf(_owner)) {
        node->setPosition(node->getPosition() + _trajectory * CoreTime::fpsFactor);
    }
}

ThrowStep integrateThrow(eng::Vec2 position, float velocityX, float velocityY, float gravity, float frames)
{
    const float halfX = position.x * 0.5f + 2.0f * velocityX * frames;
    const float halfY
        = position.y * 0.5f + 2.0f * velocityY * frames - 0.5f * frames * (frames - 1.0f) * gravity;
    return {{2.0f * halfX, 2.0f * halfY}, std::max(velocityY - gravity * frames, SlowestThrowFall)};
}

void AppliedGravityProjectileBehaviorComponent::performBehavior()
{
    eng::Node* node = nodeOf(_owner);
    if (!node) {
        return;
    }
    const ThrowStep step
        = integrateThrow(node->getPosition(), velocityX, velocityY, gravity, CoreTime::fpsFactor);
    velocityY = step.velocityY;
    node->setPosition(step.position);
}

} // namespace kz2
