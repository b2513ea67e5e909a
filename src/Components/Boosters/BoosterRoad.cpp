/*
 * Small helpers the boosters share: the motion of a detached booster, the tests for picking one
 * up, and the fading of its loop and its removal from the scene.
 */
#include "Components/Boosters/BoosterRoad.h"

#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/AudioFade.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"

namespace kz2 {
// Moves by the current speeds before changing them, so speed 10, acceleration -1, scale 2 and f 1
// rise by 20, then by 18. The move does not use f, so frame time has to be part of scale.
void DetachedFlight::step(eng::Node* node, float scale, float f)
{
    node->setPosition(node->getPosition() + eng::Vec2 {sideSpeed, speed} * scale);
    speed += acceleration * f;
    sideSpeed += sideAcceleration * f;
    rotation = normalizeAngle(rotation);
    node->setRotation(rotation);
    rotation += spin * f;
}

bool canTakeLiftingBooster(std::int32_t hasPowerUp, bool underSpell)
{
    // A lone shield is masked out and passes; shield plus jetpack leaves the jetpack bit and
    // fails.
    return (hasPowerUp & ~PowerUpBit::Shield) == 0 && !underSpell;
}

bool canTakeShield(std::int32_t hasPowerUp)
{
    // Compares the whole value, so hat and jetpack together, or a shield already worn, are
    // refused.
    return hasPowerUp == 0 || hasPowerUp == PowerUpBit::PropellerHat || hasPowerUp == PowerUpBit::Jetpack;
}

void announceBooster(std::int32_t messageId, std::int32_t boosterType)
{
    MsgWithInt announcement(messageId, boosterType);
    sendMessage(announcement);
}

void fadeOutBoosterLoop(EntityId hero, AudioManager::SoundId& loop, float seconds)
{
    if (loop == AudioManager::INVALID_SOUND_ID) {
        return;
    }
    if (eng::Node* root = getEntityRootNode(hero)) {
        root->runAction(AudioFade::create(seconds, 0.0f, loop, true));
        // With the id forgotten, a second call returns early and starts no other fade.
        loop = AudioManager::INVALID_SOUND_ID;
    } else {
        stopSound(loop);
    }
}

void removeBelowScreen(EntityId booster)
{
    auto* sprite = Entity::getComponent<SpriteComponent>(booster);
    eng::Sprite* node = sprite ? sprite->getSprite() : nullptr;
    auto* visibility = createComponent<VisibilityComponent>(booster);
    if (node && node->getSpriteFrame()) {
        visibility->setVisibilityOffsetUsingSpriteFrame(node->getSpriteFrame());
    }
}

} // namespace kz2
