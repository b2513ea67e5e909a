#include "Components/Player/SouthBeachShoot.h"

#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/AttachmentRecipes.h"
#include "Math/Geometry.h"
#include "Scene/Director.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

constexpr float TouchTurn = 0.0625f; // of the touch's distance from the middle
constexpr float AngleScale = 1.9f; // degrees per unit of turn
constexpr float RisingBoost = 15.0f; // metres per second added to a rising hero's climb
constexpr float FallingBase = 25.0f; // metres per second, less the climb, for a hero going down
constexpr float SlowestThrow = 50.0f; // metres per second
constexpr float AcrossShare = 0.5f; // of the throw's speed given to its sideways part
constexpr float SpinShare = 0.25f; // radians per second of backspin per metre per second
constexpr float SpawnAcross = 50.0f; // points from the hero along the throw
constexpr float SpawnUp = 60.0f;
constexpr const char* ThrowSounds[] = {"throw-1", "throw-2"};

} // namespace

float SouthBeachShootComponent::throwSpeed(float climb)
{
    return std::max(climb > 0 ? climb + RisingBoost : FallingBase - climb, SlowestThrow);
}

void SouthBeachShootComponent::evaluateTouches()
{
    const bool allowed = Entity::hasFlagIntegerProperty(_owner, Key::PlayerCanShoot, 1);
    if (allowed && _cooldown >= CooldownLimit && !CoreTouch::touches.empty()) {
        shoot(CoreTouch::touches.back().location.x);
    }
    Entity::setBoolProperty(_owner, Key::IsShooting, allowed && _poseTimer < PoseWindow);
    _poseTimer = std::min(_poseTimer + CoreTime::fpsFactor, PoseWindow);
    _cooldown = std::min(_cooldown + CoreTime::fpsFactor, CooldownLimit);
}

void SouthBeachShootComponent::shoot(float touchX)
{
    _cooldown = 0.0f;
    _poseTimer = 0.0f;
    const float width = eng::Director::getInstance()->getVisibleSize().width;
    _angle = (touchX - width * 0.5f) * TouchTurn * AngleScale;
    Entity::setFloatProperty(_owner, Key::ShootingAngle, _angle);
    const eng::Node* own = entityNode(_owner);
    if (!own) {
        return;
    }
    const eng::Vec2 hero = own->getPosition();
    const float turn = eng::degreesToRadians(_angle);
    const EntityId ball = createSouthBeachProjectile();
    const auto* physics = Entity::getComponent<PhysicsComponent>(ball);
    if (b2Body* body = physics ? physics->getBody() : nullptr) {
        body->SetFixedRotation(false);
        body->SetGravityScale(BallGravityScale);
        if (body->GetType() != b2_staticBody) {
            const float speed = throwSpeed(climbSpeed(_owner, hero));
            body->SetAngularVelocity(-speed * SpinShare);
            body->SetLinearVelocity({AcrossShare * speed * std::sin(turn), speed * std::cos(turn)});
            body->SetAwake(true);
        }
    }
    if (eng::Node* node = entityNode(ball)) {
        node->setPosition({hero.x + SpawnAcross * std::sin(turn), hero.y + SpawnUp * std::cos(turn)});
    }
    MsgWithEntity add(Msg_Add_Entity_To_Scene, ball);
    sendMessage(add);
    playSoundNamed(ThrowSounds[eng::randomInt(0, static_cast<int>(std::size(ThrowSounds)) - 1)]);
}

} // namespace kz2
