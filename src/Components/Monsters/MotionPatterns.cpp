#include "Components/Monsters/MotionPatterns.h"

#include "Components/Platforms/ObjectMotion.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"

namespace kz2 {
namespace {

constexpr float FullScale = 2.0f; // points per half-scale point
// Points above its floor at which a falling bouncer counts as landed. The sum of a hop's steps drifts
// a few hundred-thousandths of a point from the floor; without the slack the landing would slip to
// the next frame and every hop after the first would last a frame too long. A hop's last step is
// points long, so the slack can never land a bouncer early.
constexpr float LandingSlack = 0.01f;

} // namespace

void BounceMotionBehaviorComponent::awake()
{
    gravity = framesToApex > 0 ? -launchSpeed / static_cast<float>(framesToApex) : 0.0f;
    verticalSpeed = launchSpeed;
    if (const eng::Node* node = entityNode(_owner)) {
        basePosition = node->getPosition();
    }
}

void BounceMotionBehaviorComponent::performBehavior()
{
    eng::Node* node = entityNode(_owner);
    if (!node) {
        return;
    }
    const float f = CoreTime::fpsFactor;
    const eng::Vec2 position = node->getPosition();
    float y = position.y + FullScale * uniformlyAcceleratedStep(verticalSpeed, gravity, f);
    if (y <= basePosition.y + LandingSlack && verticalSpeed < 0) {
        y = basePosition.y;
        verticalSpeed = launchSpeed;
    }
    node->setPosition(position.x, y);
    verticalSpeed += gravity * f;
}

void FaceToPlayerBehaviorComponent::awake()
{
    playerId = Globals::getPlayerEntityId();
    isFlipped = false;
    const auto* sprite = Entity::getComponent<SpriteComponent>(_owner);
    spriteComponentId = sprite ? sprite->getComponentId() : ComponentId {};
}

void FaceToPlayerBehaviorComponent::performBehavior()
{
    const auto* sprite = ComponentAllocator<SpriteComponent>::get(spriteComponentId);
    const eng::Node* hero = entityNode(playerId);
    const Transform* own = Entity::getTransform(_owner);
    eng::Sprite* art = sprite ? sprite->getSprite() : nullptr;
    if (!Entity::isValid(playerId) || !hero || !own || !art) {
        return;
    }
    const float heroX = hero->getPosition().x;
    const float ownX = own->getWorldPosition().x;
    if (heroX < ownX && !isFlipped) {
        art->setFlippedX(true);
        isFlipped = true;
    } else if (heroX > ownX && isFlipped) {
        art->setFlippedX(false);
        isFlipped = false;
    }
}

} // namespace kz2
