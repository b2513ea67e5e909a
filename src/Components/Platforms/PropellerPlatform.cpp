#include "Components/Platforms/PropellerPlatform.h"

#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Scene/Director.h"

#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

constexpr float SwayFrequency = 0.0075f; // radians a reference frame
constexpr float DipPhase = std::numbers::pi_v<float> / 2; // radians: the dip starts at the sine's top
constexpr float DipStep = -9.0f; // points a reference frame at the dip's start
constexpr float DipRecovery = 0.5f; // points a reference frame, gained each reference frame
constexpr float DipEndStep = 3.0f; // points a reference frame at which the dip ends
constexpr float DipDrag = 0.25f; // of the frame factor squared, added to the dip's step
constexpr float BounceVolume = 0.3f;
constexpr float SideMargin = 60.0f; // points between the right bound and the screen's edge
constexpr float Half = 0.5f;
constexpr float SteeringGain = 90.0f; // of the average frame time: metres a second per point of lag

} // namespace

PropellerBob propellerBob(float bobStep, float bobPhase, bool dipping, float f)
{
    const float sine = std::sin(bobPhase);
    if (dipping && bobStep < DipEndStep) {
        return {sine * (bobStep * f + f * f * DipDrag), bobStep + DipRecovery * f, true};
    }
    return {f * bobStep * sine, bobStep, false};
}

void PropellerPlatformBehaviorComponent::awake()
{
    const float pi = std::numbers::pi_v<float>;
    _bobPhase = eng::randomReal(0, pi);
    _speed = _initialSpeed;
    // The bob then spans its amplitude either way.
    _bobStep = _bobAmplitude * _bobFrequency;
    _swayPhase = eng::randomReal(0, pi);
    if (const eng::Node* node = entityNode(_owner)) {
        _lastPosition = node->getPosition();
    }
}

void PropellerPlatformBehaviorComponent::setRightSideOffset(float offset)
{
    const float width = eng::Director::getInstance()->getVisibleSize().width;
    _rightBound = (width * Half - offset) * 2 - SideMargin;
}

eng::Vec2 PropellerPlatformBehaviorComponent::currentPosition() const
{
    const auto* physics = ComponentAllocator<PhysicsComponent>::get(_body);
    if (const b2Body* body = physics ? physics->getBody() : nullptr) {
        const b2Vec2 at = body->GetPosition();
        return {at.x * PointsPerMetre, at.y * PointsPerMetre};
    }
    return entityNode(_owner)->getPosition();
}

void PropellerPlatformBehaviorComponent::performBehavior()
{
    eng::Node* node = entityNode(_owner);
    if (!node) {
        return;
    }
    const float f = CoreTime::fpsFactor;
    const eng::Vec2 position = currentPosition();
    _bobPhase += _bobFrequency * f;
    _swayPhase += SwayFrequency * f;
    float dx = f * _speed;
    if (_swayMode) {
        dx *= std::cos(_swayPhase);
    }
    const PropellerBob bob = propellerBob(_bobStep, _bobPhase, _dipping, f);
    _bobStep = bob.bobStep;
    _dipping = bob.dipping;
    const eng::Vec2 target {position.x + dx, position.y + bob.dy};
    if (!_swayMode) {
        const bool pastLeft = target.x < _leftBound && _speed < 0;
        const bool pastRight = target.x > _rightBound && _speed > 0;
        // A push against the platform's direction turns it too.
        const bool pushedBack = (target.x - _lastPosition.x) * _speed < 0;
        if (pastLeft || pastRight || pushedBack) {
            _speed = -_speed;
        }
    }
    steer(target);
    _lastPosition = target;
}

void PropellerPlatformBehaviorComponent::steer(eng::Vec2 target)
{
    auto* physics = ComponentAllocator<PhysicsComponent>::get(_body);
    b2Body* body = physics ? physics->getBody() : nullptr;
    if (!body) {
        entityNode(_owner)->setPosition(target);
        return;
    }
    if (body->GetType() == b2_staticBody) {
        return;
    }
    const b2Vec2 at = body->GetPosition();
    const float gain = CoreTime::averageDeltaTime * SteeringGain;
    const b2Vec2 velocity {
        (target.x - at.x * PointsPerMetre) * gain, (target.y - at.y * PointsPerMetre) * gain};
    body->SetLinearVelocity(velocity);
    if (velocity.x != 0 || velocity.y != 0) {
        body->SetAwake(true);
    }
}

void PropellerPlatformBehaviorComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Jumped_On) {
        dip();
    }
}

void PropellerPlatformBehaviorComponent::dip()
{
    _bobPhase = DipPhase;
    _bobStep = DipStep;
    if (!_dipping) {
        const AudioManager::SoundId sound = playSoundFile(BounceSound);
        if (AudioManager* audio = AudioManager::getInstance()) {
            audio->setEffectVolume(sound, BounceVolume);
        }
    }
    _dipping = true;
}

} // namespace kz2
