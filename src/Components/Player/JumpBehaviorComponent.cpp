/*
 * Moves the hero's node up and down by a frame-based jump model. The speed is shared through the
 * JumpOffset property: tickJump reads it back at the start of each step, so a value written there
 * from elsewhere takes effect, and then stores the new one. Each step integrates, lets the booster
 * adjust the speed, limits the fall and publishes the result.
 */
#include "Components/Player/JumpBehaviorComponent.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Player/JumpModel.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Node.h"

#include <cmath>

namespace kz2 {
namespace {

constexpr float BoosterEasing = 0.25f; // share of the remaining gap to the target closed per frame

} // namespace

void JumpOffsetBooster::setBooster(float targetSpeed, float limitY)
{
    target = targetSpeed;
    limit = limitY;
    active = true;
}

float JumpOffsetBooster::tickBooster(float speed, eng::Vec2 position)
{
    if (!active) {
        return speed;
    }
    // At the limit the speed jumps the rest of the way to the target and the booster turns itself
    // off. Before that, a speed of 10 with a target of 30 becomes 10 + 20 * 0.25 = 15.
    if (position.y >= limit) {
        active = false;
        return target;
    }
    return speed + (target - speed) * BoosterEasing;
}

// With v = 20, g = 0.6 and 3 frames the rise is 60 - 1.8 = 58.2, equal to 20 + 19.4 + 18.8, and
// the speed ends at 18.2.
JumpStep integrateJump(float y, float speed, float gravity, float frames)
{
    return {y + speed * frames - 0.5f * frames * (frames - 1.0f) * gravity, speed - gravity * frames};
}

// Gravity and the default speed are copied once, so the jump constants must be configured before
// this component is built.
JumpBehaviorComponent::JumpBehaviorComponent()
    : _gravityOffset(Globals::GravityOffset)
    , _defaultJumpOffset(Globals::JumpOffset)
{
}

void JumpBehaviorComponent::awake()
{
    if (Transform* transform = Entity::getTransform(_owner)) {
        _rootNode = transform->getNode();
    }
    setJumpOffset(_defaultJumpOffset);
    Entity::setBoolProperty(_owner, Key::PlayerCanMove, true);
    Entity::setBoolProperty(_owner, Key::PlayerCanJump, true);
}

void JumpBehaviorComponent::setJumpOffset(float v)
{
    // NaN needs its own test because it compares false with everything; it becomes the fastest
    // fall, which is the default jump speed downward.
    _currentJumpOffset = (std::isnan(v) || v < -_defaultJumpOffset) ? -_defaultJumpOffset : v;
    Entity::setFloatProperty(_owner, Key::JumpOffset, _currentJumpOffset);
    Entity::setBoolProperty(_owner, Key::PlayerIsFalling, _currentJumpOffset < 0.0f);
    if (_currentJumpOffset > 0.0f) {
        const float height = Entity::getFloatProperty(_owner, Key::PlayerGlobalHeight);
        Entity::setFloatProperty(
            _owner, Key::JumpApexHeight, height + findMaxDistanceForJumpOffset(_currentJumpOffset));
    }
}

void JumpBehaviorComponent::setJumpOffsetBooster(float target, float limit)
{
    _booster.setBooster(target, limit);
}

void JumpBehaviorComponent::setJumpOffsetWithDelay(float v, float delay)
{
    setJumpOffset(0.0f);
    if (!_rootNode) {
        return;
    }
    // One field holds the pending speed, so a second call before the first delay ends replaces the
    // value for both.
    _delayedJumpOffset = v;
    _rootNode->runAction(eng::Sequence::create({eng::DelayTime::create(delay),
        eng::CallFunc::create(componentCallback(*this, &JumpBehaviorComponent::startDelayedJump))}));
}

void JumpBehaviorComponent::startDelayedJump()
{
    setJumpOffset(_delayedJumpOffset);
}

void JumpBehaviorComponent::tickJump()
{
    // Either flag being off freezes the hero in place with the speed kept, so the jump resumes
    // where it stopped.
    if (!Entity::getBoolProperty(_owner, Key::PlayerCanMove)
        || !Entity::getBoolProperty(_owner, Key::PlayerCanJump)) {
        return;
    }
    Transform* transform = Entity::getTransform(_owner);
    eng::Node* node = transform ? transform->getNode() : nullptr;
    if (!node) {
        return;
    }
    _currentJumpOffset = Entity::getFloatProperty(_owner, Key::JumpOffset);
    const eng::Vec2 position = node->getPosition();
    JumpStep step = integrateJump(position.y, _currentJumpOffset, _gravityOffset, CoreTime::averageFpsFactor);
    // The booster gets the height after this step, so the limit is judged where the hero is about
    // to be.
    step.speed = _booster.tickBooster(step.speed, {position.x, step.y});
    _currentJumpOffset = std::max(step.speed, -_defaultJumpOffset);
    node->setPosition(position.x, step.y);
    Entity::setFloatProperty(_owner, Key::JumpOffset, _currentJumpOffset);
    Entity::setBoolProperty(_owner, Key::PlayerIsFalling, _currentJumpOffset < 0.0f);
}

} // namespace kz2
