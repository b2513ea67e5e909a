/*
 * Lobs a projectile for a tapped or held finger whenever shooting is allowed and the cooldown is
 * full. The touch gives the sideways speed and the angle through lobbedAimForTouch, and the hero's
 * jump offset gives the upward speed through throwSpeedFor. Speeds and position are written before
 * the message adds the projectile to the scene. The angle and the pose go out as properties of the
 * owner.
 */
#include "Components/Player/ParabolaShoot.h"

#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Platform/AudioManager.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr float TouchTurn = 0.0625f; // of the touch's distance from the middle
constexpr float AngleScale = 1.9f; // degrees per unit of turn
constexpr float JumpShare = 0.5f; // of the hero's jump offset that the throw takes up
constexpr float ClimbShare = 0.5f;
constexpr float ClimbBoost = 4.0f; // added to a throw carried by a climb faster than the floor
constexpr const char* ThrowSounds[] = {"throw-1", "throw-2"};

} // namespace

// Zero in the middle of the visible width and negative to its left. With a width of 640, a touch
// at 480 gives a turn of (480 - 320) * 0.0625 = 10 and an angle of 19 degrees.
LobbedAim lobbedAimForTouch(float touchX)
{
    const float width = eng::Director::getInstance()->getVisibleSize().width;
    const float turn = (touchX - width * 0.5f) * TouchTurn;
    return {turn, turn * AngleScale};
}

// With a minimum of 8, a jump offset of 40 gives a climb of 20 and a speed of 20 * 0.5 + 4 = 14,
// while an offset of 10 gives a climb of 5 and so the minimum.
float ParabolaShootComponent::throwSpeedFor(float jumpOffset, float minVerticalSpeed)
{
    const float climb = jumpOffset * JumpShare;
    return climb > minVerticalSpeed ? climb * ClimbShare + ClimbBoost : minVerticalSpeed;
}

void ParabolaShootComponent::setCooldownLimit(float frames)
{
    _cooldownLimit = frames;
    _cooldown = frames;
}

void ParabolaShootComponent::evaluateTouches()
{
    const bool allowed = Entity::hasFlagIntegerProperty(_owner, Key::PlayerCanShoot, 1);
    if (allowed && _cooldown >= _cooldownLimit && !CoreTouch::touches.empty()) {
        shoot(CoreTouch::touches.back().location.x);
    }
    Entity::setBoolProperty(_owner, Key::IsShooting, allowed && _poseTimer < PoseWindow);
    _poseTimer = std::min(_poseTimer + CoreTime::fpsFactor, PoseWindow);
    // A throw sets the counter to 0 and this adds to it in the same frame: with an fpsFactor of 1
    // and a limit of 20, a held finger throws on every 20th frame.
    _cooldown = std::min(_cooldown + CoreTime::fpsFactor, _cooldownLimit);
}

void ParabolaShootComponent::shoot(float touchX)
{
    _cooldown = 0.0f;
    _poseTimer = 0.0f;
    const LobbedAim aim = lobbedAimForTouch(touchX);
    _angle = aim.angle;
    Entity::setFloatProperty(_owner, Key::ShootingAngle, _angle);

    const EntityId projectile = makeProjectile();
    // A recipe without the thrown behaviour still makes a shot; it only flies as that recipe moves it.
    if (auto* flight = Entity::getComponent<AppliedGravityProjectileBehaviorComponent>(projectile)) {
        flight->velocityX = aim.turn * LobSidewaysPerTurn;
        flight->velocityY
            = throwSpeedFor(Entity::getFloatProperty(_owner, Key::JumpOffset), _minVerticalSpeed);
    }
    const eng::Node* own = entityNode(_owner);
    eng::Node* shot = entityNode(projectile);
    if (own && shot) {
        shot->setPosition(own->getPosition().x, own->getPosition().y + LobSpawnAbove);
    }
    MsgWithEntity add(Msg_Add_Entity_To_Scene, projectile);
    sendMessage(add);
    if (AudioManager* audio = AudioManager::getInstance()) {
        audio->playEffect(resourceHelper::getAudioFile(ThrowSounds[eng::randomInt(0, 1)]));
    }
}

} // namespace kz2
