/*
 * Moves platforms along one axis in steps scaled by CoreTime::fpsFactor. Sideways, performBehavior
 * hands position, speed and bounds to slidePlatform, which holds no state, and stores the speed it
 * returns so that a turn lasts. Vertically, a counter rather than the position decides when to
 * turn. Both start from the node's current position and change only their own axis.
 */
#include "Components/Platforms/MovingPlatforms.h"

#include "Components/Platforms/ObjectMotion.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/SceneMessages.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

namespace kz2 {
namespace {

// Two margins, 112 points: with the default bounds a loop wraps 56 points outside the screen on
// either side.
constexpr float LoopWrapDistance = 2.0f * PlatformSideMargin; // points beyond a bound at which a loop wraps
constexpr float StartAboveScreen
    = 20.0f; // points above the visible top within which a vertical platform starts
constexpr float TravelCounterPerFrame = 2.0f; // counter units a reference frame

float visibleWidth()
{
    return eng::Director::getInstance()->getVisibleSize().width;
}

float visibleHeight()
{
    return eng::Director::getInstance()->getVisibleSize().height;
}

} // namespace

SlideStep slidePlatform(float x, float speed, float f, float leftBound, float rightBound, SlideMode mode)
{
    float next = x + speed * f;
    if (mode == SlideMode::Bounce) {
        // The overshoot is mirrored back inside: with the bound at 584, a step from 583 at speed 2
        // reaches 585 and returns 583 with speed -2.
        if (next >= rightBound) {
            return {rightBound - (next - rightBound), -speed};
        }
        if (next <= leftBound) {
            return {leftBound + (leftBound - next), -speed};
        }
    } else if (speed > 0 && next >= rightBound + LoopWrapDistance) {
        next = leftBound - LoopWrapDistance;
    } else if (speed < 0 && next <= leftBound - LoopWrapDistance) {
        next = rightBound + LoopWrapDistance;
    }
    return {next, speed};
}

MovingPlatformBehaviorComponent::MovingPlatformBehaviorComponent()
    : _rightBound(visibleWidth() - PlatformSideMargin)
{
}

void MovingPlatformBehaviorComponent::setRightSideOffset(float offset)
{
    // On a screen 640 points wide an offset of 50 gives 2 * 270 - 56 = 484, so each unit of offset
    // takes two points off the travel.
    _rightBound = 2.0f * (visibleWidth() / 2.0f - offset) - PlatformSideMargin;
}

void MovingPlatformBehaviorComponent::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Entity_Hidden:
        setActive(false);
        break;
    case Msg_Entity_Shown:
        setActive(true);
        break;
    case Msg_Set_Moving_Speed:
        if (const auto* speed = message.as<MsgWithFloat>()) {
            // The sign comes with the value, so this message can also reverse the platform.
            _movingSpeed = speed->value;
        }
        break;
    default:
        break;
    }
}

void MovingPlatformBehaviorComponent::performBehavior()
{
    eng::Node* node = isActive() ? entityNode(_owner) : nullptr;
    if (!node) {
        return;
    }
    const eng::Vec2 position = node->getPosition();
    const SlideStep step = slidePlatform(position.x, _movingSpeed, CoreTime::fpsFactor, _leftBound,
        _rightBound, static_cast<SlideMode>(_moveMode));
    _movingSpeed = step.speed;
    node->setPosition(step.x, position.y);
}

void VerticalPlatformComponent::configure(float speed, float range)
{
    _verticalSpeed = speed;
    _travelRange = range;
}

void VerticalPlatformComponent::performBehavior()
{
    eng::Node* node = entityNode(_owner);
    if (!node) {
        return;
    }
    const eng::Vec2 position = node->getPosition();
    if (!_started) {
        const float top = visibleHeight() + StartAboveScreen;
        // A rising platform starts once it is below top. For a sinking one the second test
        // decides: at speed -2 and range 200 it starts from up to 400 points above top.
        _started
            = (_verticalSpeed > 0 && position.y < top) || position.y + _travelRange * _verticalSpeed < top;
        return;
    }
    _travelCounter += TravelCounterPerFrame * CoreTime::fpsFactor;
    // At range 200 and factor 1 the turn comes on the 100th frame, whatever the speed.
    if (_travelCounter >= _travelRange) {
        _travelCounter = 0;
        _verticalSpeed = -_verticalSpeed;
    }
    node->setPosition(position.x, position.y + _verticalSpeed * CoreTime::fpsFactor);
}

} // namespace kz2
