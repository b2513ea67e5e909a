/*
 * Drives a basket whose rope runs over a second, higher wheel. Each frame the idle basket gets a
 * new speed from its height and rope length, and that one speed then winds the main rope, turns
 * both wheels and slides the upper rope. The upper rope hangs on its own joint between the two
 * wheels, so it is built, checked and released apart from the main one. The top wheel has to be
 * assigned before awake, which builds that rope.
 */
#include "Components/Platforms/PulleyFollower.h"

#include "Components/Platforms/PulleyBaskets.h"
#include "Core/Entity.h"
#include "Core/GenerationMessages.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/VisibilityComponent.h"
#include "Render/Sprite.h"
#include "Render/SpriteBatchNode.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace kz2 {
namespace {

constexpr float CreepLength = 260.0f; // points of rope below which an idle rope only creeps
constexpr float CreepSpan = 196.0f;
constexpr float CreepFactor = 0.005f;
constexpr float FollowFrames = 30.0f; // frames in which the target speed would reach the level
constexpr float GentleShare = 0.01f; // of the speed difference taken each frame
constexpr float CloseAbove = 100.0f; // points above the level where the reaction grows
constexpr float CloseGrowth = 0.0009f; // share per point above the level
constexpr float LowestSpeed = -5.0f;
constexpr float HighestSpeed = 10.0f;

} // namespace

float followSpeed(float speed, float y, float level, float fpsFactor)
{
    const float target = (level - y) / FollowFrames;
    const float above = y - level;
    // The reaction sharpens only within 100 points above the level; at 100 or more it is gentle
    // again. At y 700, level 640, speed 0 and factor 1 the target is -2 and the share 0.01 + 0.054
    // = 0.064, so the new speed is -0.128.
    const float k
        = above > 0.0f && above < CloseAbove ? GentleShare + fpsFactor * CloseGrowth * above : GentleShare;
    return std::clamp(speed + fpsFactor * k * (target - speed), LowestSpeed, HighestSpeed);
}

// Stores the parts without building anything. If they arrive after awake there is no top rope, and
// setRopeLength won't make one either, since it only replaces a rope that exists.
void RopePulleyFollowerComponent::assignTopPulley(
    eng::Sprite* sprite, eng::Node* node, b2Body* body, eng::Vec2 anchor)
{
    _topPulleySprite = sprite;
    _topPulleyNode = node;
    _topPulleyBody = HeldBody(body);
    _topPulleyAnchor = anchor;
}

void RopePulleyFollowerComponent::awake()
{
    RopePulleyComponent::awake();
    _followFloor = FollowFloorShare * eng::Director::getInstance()->getVisibleSize().height;
    MsgWorldTop top;
    sendMessage(top);
    // The height is read back straight after sending, so whoever answers must fill it in while the
    // message is being delivered.
    _worldTopLevel = top.baseHeight + WorldTopMargin;
    createTopRope();
}

// Spans the two wheels with a joint as long as their present distance, then lays the rope along
// it. When a wheel, a body or the world is absent it leaves no rope, which the other methods
// accept.
void RopePulleyFollowerComponent::createTopRope()
{
    b2Body* top = _topPulleyBody.live();
    b2Body* pulley = _pulleyBody.live();
    if (!world() || !top || !pulley || !_topPulleyNode || !_pulleyNode) {
        return;
    }
    const eng::Vec2 p = worldAnchor(_pulleyNode.get());
    const eng::Vec2 t = worldAnchor(_topPulleyNode.get());
    b2DistanceJoint* joint = makeRopeJoint(
        world(), top, _topPulleyAnchor, pulley, _pulleyAnchor, p.distance(t) / PointsPerMetre);
    _topRope = VerletRope::create(joint, _ropeBatch.get());
    if (!_topRope) {
        // No rope took the joint over, so it would otherwise stay in the world and go on tying the
        // wheels together.
        world()->DestroyJoint(joint);
        return;
    }
    // The rope's points are relative to the entity's node, while the anchors are in world
    // coordinates.
    const eng::Vec2 n = entityNodePosition();
    _topRope->resetWithPoints(p - n, t - n);
    _topRope->updateSprites();
}

// Ask this before using the top rope in a frame: Box2D destroys a body's joints along with the
// body, which would leave the rope with a dead joint.
bool RopePulleyFollowerComponent::topRopeStillHeld()
{
    if (_topRope && !(_topPulleyBody.live() && _pulleyBody.live())) {
        _topRope = nullptr; // its joint went with a wheel
    }
    return _topRope != nullptr;
}

// Needs a live rope and an object node; the caller checks both.
void RopePulleyFollowerComponent::follow()
{
    const float length = _rope->getRopeLength();
    const float f = CoreTime::fpsFactor;
    if (length <= CreepLength) {
        // Near the wheel the height is ignored and the speed drifts towards the rest speed plus 1.
        // The pull is nothing at 260 points of rope and grows as it shortens: at 162 points it is
        // 98 / 196 * 0.005, or 0.0025 of the difference a reference frame.
        _speed += f * (_restSpeed + 1.0f - _speed) * (CreepLength - length) / CreepSpan * CreepFactor;
        return;
    }
    const float y = worldAnchor(_objectNode.get()).y;
    // The higher of the two levels wins, so the basket never aims below the floor share of the
    // screen.
    _speed = followSpeed(_speed, y, std::max(_followFloor, _worldTopLevel), f);
}

void RopePulleyFollowerComponent::moveWithOffset(float offset)
{
    if (_liftState != Cut && ropeStillHeld()) {
        easeLift(_rope->getRopeLength());
        if (_liftState == Idle && _objectNode) {
            follow();
        }
        // The extra length lets the basket sink far past its set rope length while it follows.
        windRope(_ropeLength + ExtraLength);
        const float f = CoreTime::fpsFactor;
        const eng::Vec2 shift = frameShift(offset);
        _rope->update(CoreTime::deltaTime, shift, _speed * f);
        if (_pulleySprite) {
            _pulleySprite->setRotation(
                _pulleySprite->getRotation() - wheelTurn(_speed, f, PulleyCircumference));
        }
        if (_topPulleySprite) {
            _topPulleySprite->setRotation(
                _topPulleySprite->getRotation() - wheelTurn(_speed, f, TopCircumference));
        }
        if (topRopeStillHeld()) {
            if (_liftState != Stopped) {
                _topRope->moveChainsAlongRope(_speed * f, shift);
            }
            _topRope->updateSprites();
        }
        _rope->updateSprites();
        updatePhysicsStepCount();
    }
    updateAudio();
    // The level scrolls with the world even after a cut, so it stays in screen terms.
    _worldTopLevel += offset;
}

void RopePulleyFollowerComponent::setRopeLength(float length)
{
    RopePulleyComponent::setRopeLength(length);
    if (eng::Node* holder = _topPulleyNode ? _topPulleyNode->getParent() : nullptr) {
        holder->setPositionY(length * designSceneScale() + TopWheelRise);
        if (auto* visibility = Entity::getComponent<VisibilityComponent>(_owner)) {
            visibility->setReferenceNode(holder, true);
        }
    }
    // The old joint's length was measured with the wheel at its former height, so the rope is
    // built anew.
    if (_topRope) {
        releaseRope(_topRope, _topPulleyBody, _pulleyBody);
        createTopRope();
    }
}

void RopePulleyFollowerComponent::destruct()
{
    // Done before the base class's destruct, because the release still needs the base's pulley
    // body.
    releaseRope(_topRope, _topPulleyBody, _pulleyBody);
    _topPulleyNode = nullptr;
    _topPulleySprite = nullptr;
    RopePulleyComponent::destruct();
}

} // namespace kz2
