/*
 * Sprays water along the angle that lobbedAimForTouch gives for the latest touch, and makes the
 * splash where a shot hits. evaluateTouches calls shoot in each allowed frame that has a touch,
 * with no cooldown; shoot sets the projectile's trajectory, place and rotation before broadcasting
 * it to the scene. On the projectile, the contact component waits for a collision or a splash
 * request and answers the first one that counts.
 */
#include "Components/Player/FiremanShoot.h"

#include "Base/Report.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Player/ParabolaShoot.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/Entity.h"
#include "Core/EntityBroadcast.h"
#include "Core/Globals.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Recipes/FiremanRecipes.h"
#include "Scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

constexpr float RadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

} // namespace

void FiremanShootComponent::evaluateTouches()
{
    const bool allowed = Entity::hasFlagIntegerProperty(_owner, Key::PlayerCanShoot, 1);
    if (allowed && !CoreTouch::touches.empty()) {
        shoot(CoreTouch::touches.back().location.x);
    }
    // Each shot sets the timer back to 0, so the pose holds through a spray and for 40 reference
    // frames counted from the last shot.
    Entity::setBoolProperty(_owner, Key::IsShooting, allowed && _poseTimer < PoseWindow);
    _poseTimer = std::min(_poseTimer + CoreTime::fpsFactor, PoseWindow);
}

void FiremanShootComponent::shoot(float touchX)
{
    _poseTimer = 0.0f;
    _angle = lobbedAimForTouch(touchX).angle;
    Entity::setFloatProperty(_owner, Key::ShootingAngle, _angle);

    // The angle is measured from straight up, hence sine for x and cosine for y: 30 degrees gives
    // (0.5, 0.87), a trajectory of about (14, 24.2) and a start 15 points from the nozzle along
    // the same line.
    const eng::Vec2 direction {std::sin(_angle * RadiansPerDegree), std::cos(_angle * RadiansPerDegree)};
    const EntityId water = createFiremanProjectile();
    if (auto* flight = Entity::getComponent<ConstantTrajectoryProjectileBehaviorComponent>(water)) {
        flight->setTrajectory(direction * ShotSpeed);
    }
    if (eng::Node* shot = entityNode(water)) {
        shot->setPosition(nozzle() + direction * NozzleClearance);
        shot->setRotation(_angle);
    }
    broadcastEntityMessage(Msg_Add_Entity_To_Scene, water);
    playAudioEffect();
}

// Every suit's art has the nozzle; without it the water leaves from the hero's middle.
eng::Vec2 FiremanShootComponent::nozzle() const
{
    if (const eng::Node* nose = findFirstNodeWithName(NozzleNodeName, _owner)) {
        return nose->convertToWorldSpaceAR({});
    }
    eng::reportfOnce("the hero has no node \"{}\" for the water to leave from", NozzleNodeName);
    const eng::Node* own = entityNode(_owner);
    return own ? own->getPosition() : eng::Vec2 {};
}

void FiremanProjectileContactBehaviorComponent::handleMessage(Message& message)
{
    // After the first splash both kinds of message are ignored, though the shot may go on to touch
    // more monsters.
    if (_splashed) {
        return;
    }
    if (message.id == Msg_Projectile_Splash) {
        createSplash();
    } else if (message.id == Msg_Collision) {
        const auto* collision = message.as<MsgOnCollision>();
        if (collision
            && (Entity::getIntegerProperty(collision->other, Key::Class) == EntityClass::Monster
                || Entity::getIntegerProperty(collision->other, Key::Type)
                    == EntityType::FiremansKittyPart)) {
            createSplash();
        }
    }
}

void FiremanProjectileContactBehaviorComponent::createSplash()
{
    // Set before the broadcast, so a message that comes back to this component meanwhile cannot
    // start a second splash.
    _splashed = true;
    const EntityId splash = createFiremanProjectileSplashEntity();
    const eng::Node* shot = entityNode(_owner);
    if (eng::Node* node = entityNode(splash); node && shot) {
        node->setPosition(shot->getPosition());
    }
    broadcastEntityMessage(Msg_Add_Entity_To_Scene, splash);
}

} // namespace kz2
