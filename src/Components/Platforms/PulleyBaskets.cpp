/*
 * Runs two baskets hung under a wheel: one travels on a simulated rope, the other only swings on a
 * sine. Both use one helper to put the wheel on the nearer side of the screen. In the lift a
 * single speed drives the rope and the wheel, so they stay in step, and the state and rope length
 * are dealt with before the rope is simulated and drawn.
 */
#include "Components/Platforms/PulleyBaskets.h"

#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/VisibilityComponent.h"
#include "Render/Sprite.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

constexpr float FramesPerSecond = 60.0f;
constexpr float SwingPeriodQuarter = 1.0f; // seconds: the swing's sine runs at pi / 2 a second
constexpr float SwingDegrees = std::numbers::pi_v<float>; // to each side

// Puts the wheel's holder on the side of the nearer screen edge, mirrored on the right half, and
// keeps the side: +1 on the left, -1 on the right.
void mirrorPulley(EntityId owner, eng::Node* pulleyNode, eng::Vec2& pulleyAnchor, float& direction)
{
    eng::Node* holder = pulleyNode ? pulleyNode->getParent() : nullptr;
    const eng::Node* node = Entity::getTransform(owner) ? Entity::getTransform(owner)->getNode() : nullptr;
    if (!holder || !node) {
        return;
    }
    const float half = eng::Director::getInstance()->getVisibleSize().width * 0.5f;
    const float d = node->getPositionX() >= half ? -1.0f : 1.0f;
    direction = d;
    holder->setScaleX(d);
    // Taking the absolute value first makes repeated calls give the same result: a holder at 40 or
    // -40 ends at -40 on the left half and at 40 on the right.
    holder->setPosition(-d * std::abs(holder->getPositionX()), holder->getPositionY());
    // A physics anchor does not follow the node's scale, so it has to be mirrored by hand.
    pulleyAnchor.x = std::abs(pulleyAnchor.x) * d;
}

} // namespace

float wheelTurn(float speed, float fpsFactor, float circumference)
{
    // The result keeps the sign of the speed, so paying out turns the wheel back. A speed of 7 at
    // a factor of 1 on a circumference of 263.89 gives 10.
    return 2.0f * std::numbers::pi_v<float> * (speed * fpsFactor * FramesPerSecond / circumference);
}

void RopePulleyBasketComponent::moveWithOffset(float offset)
{
    if (_liftState != Cut && ropeStillHeld()) {
        easeLift(_rope->getRopeLength());
        windRope(_ropeLength);
        const float f = CoreTime::fpsFactor;
        _rope->update(CoreTime::deltaTime, frameShift(offset), _speed * f);
        if (_pulleySprite) {
            _pulleySprite->setRotation(
                _pulleySprite->getRotation() - wheelTurn(_speed, f, WheelCircumference));
        }
        _rope->updateSprites();
        updatePhysicsStepCount();
    }
    // Only an idle lift is cut, so a basket in any other state keeps its rope however low it
    // hangs.
    if (_liftState == Idle && _objectNode && worldAnchor(_objectNode.get()).y < CutBelow) {
        cutRope();
        _speed = 0;
    }
    updateAudio();
}

void RopePulleyBasketComponent::updatePulleyDirection()
{
    if (!_pulleyNode || !_pulleyNode->getParent()) {
        return;
    }
    mirrorPulley(_owner, _pulleyNode.get(), _pulleyAnchor, _direction);
    // The lift stays in play while its wheel is on screen.
    if (auto* visibility = Entity::getComponent<VisibilityComponent>(_owner)) {
        visibility->setReferenceNode(_pulleyNode->getParent(), true);
    }
}

void RopePulleyBasketStaticComponent::awake()
{
    // The base class's awake is not called; placing the wheel is the whole setup.
    updatePulleyDirection();
}

void RopePulleyBasketStaticComponent::updatePulleyDirection()
{
    mirrorPulley(_owner, _pulleyNode.get(), _pulleyAnchor, _direction);
}

void RopePulleyBasketStaticComponent::performStaticBehavior()
{
    _swingTime += CoreTime::deltaTime;
    if (_objectNode) {
        // The phase gains a quarter turn a second: about 3.14 degrees at 1 s, 0 at 2 s, -3.14 at 3
        // s, and a full swing in 4 s.
        const float phase = _swingTime * std::numbers::pi_v<float> / 2.0f / SwingPeriodQuarter;
        _objectNode->setRotation(std::sin(phase) * SwingDegrees);
    }
}

} // namespace kz2
